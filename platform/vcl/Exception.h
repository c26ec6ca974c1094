// The exception class of the window layer: what the application's guard
// shows in its error box.
#pragma once

#include <QString>
#include <utility>

class Exception {
public:
    explicit Exception(QString message) : message_(std::move(message)) {}
    virtual ~Exception() = default;

    /// The text the error box shows.
    const QString& Message() const { return message_; }

private:
    QString message_;
};

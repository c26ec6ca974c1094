// A read-only, multi-line text pane that the program fills line by line.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>

class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    /// Read-only, vertical scroll bar always shown, background of the parent.
    explicit TMemo(QWidget* parent = nullptr);

    /// Adds `line` at the end and scrolls it into view; a '\n' inside it starts a new line.
    void Append(const QString& line);

    /// Removes every line.
    void Clear();

    /// The lines as appended since the last Clear (a '\n' inside a line is kept).
    QStringList Lines() const { return lines_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void UseParentBackground();

    QStringList lines_;
};

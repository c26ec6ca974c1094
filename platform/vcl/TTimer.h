// A repeating timer with an interval, an on/off switch and a tick handler.
#pragma once

#include <QObject>
#include <QTimer>

#include "platform/vcl/TEvents.h"

class TTimer : public QObject {
    Q_OBJECT

public:
    /// A stopped timer with an interval of 1000 ms.
    explicit TTimer(QObject* parent = nullptr);

    int Interval() const { return interval_; }

    /// Sets the interval in milliseconds (negative values count as 0). A running timer
    /// restarts with it; with 0 the timer does not tick.
    void SetInterval(int ms);

    bool Enabled() const { return enabled_; }

    /// true starts the timer (the first tick comes one interval later), false stops it.
    void SetEnabled(bool enabled);

    /// Runs at every tick while enabled.
    TNotifyEvent OnTimer;

private:
    void Restart();

    QTimer timer_;
    int interval_ = 1000;
    bool enabled_ = false;
};

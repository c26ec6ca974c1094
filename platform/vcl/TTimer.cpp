// Timer: a QTimer that runs only while enabled with a positive interval.
#include "platform/vcl/TTimer.h"

#include "platform/vcl/Guard.h"

TTimer::TTimer(QObject* parent) : QObject(parent) {
    connect(&timer_, &QTimer::timeout, this, [this] { Guarded(OnTimer, this); });
}

void TTimer::SetInterval(int ms) {
    interval_ = ms < 0 ? 0 : ms;
    Restart();
}

void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Restart();
}

void TTimer::Restart() {
    timer_.stop();
    if (enabled_ && interval_ > 0) timer_.start(interval_);
}

// A window of the test program brought to the front, as the input code's
// devices (non-exclusive, foreground) read only while their window is active.
// Needs a display (Wine's X11 driver, e.g. on Xvfb). Wine takes seconds to
// destroy a window that has the focus, so a program keeps one for its life.
#pragma once

#include <windows.h>

class ForegroundWindow {
public:
    /// Creates and shows the window and waits (bounded) until it is the
    /// foreground window.
    ForegroundWindow();
    ~ForegroundWindow();
    ForegroundWindow(const ForegroundWindow&) = delete;
    ForegroundWindow& operator=(const ForegroundWindow&) = delete;

    /// Null when the window could not be made.
    HWND Handle() const { return window_; }
    /// Whether it was made and is in front.
    bool InFront() const;

private:
    HWND window_ = nullptr;
};

/// The program's window in front, made at the first call and kept until the
/// process ends (the focus is given back to it at every call).
ForegroundWindow& SharedForegroundWindow();

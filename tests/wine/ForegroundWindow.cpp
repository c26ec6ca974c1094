// The test programs' window in front.
#include "tests/wine/ForegroundWindow.h"

#include "tests/wine/WaitFor.h"

namespace {

void BringToFront(HWND window) {
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    WaitFor([window] {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        return GetForegroundWindow() == window;
    });
}

}  // namespace

ForegroundWindow::ForegroundWindow() {
    window_ = CreateWindowExA(0, "STATIC", "sorvane input test", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                              100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window_ != nullptr) BringToFront(window_);
}

ForegroundWindow::~ForegroundWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
}

bool ForegroundWindow::InFront() const {
    return window_ != nullptr && GetForegroundWindow() == window_;
}

ForegroundWindow& SharedForegroundWindow() {
    // Never destroyed: the process's end takes it away at no cost.
    static auto* shared = new ForegroundWindow;
    if (shared->Handle() != nullptr && !shared->InFront()) BringToFront(shared->Handle());
    return *shared;
}

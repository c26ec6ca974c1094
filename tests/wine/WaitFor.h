// Waiting for a condition that another process brings about (Wine's joystick
// driver, the pad host): checked every few milliseconds, bounded generously
// so that a loaded machine makes a run slower, never wrong.
#pragma once

#include <chrono>
#include <thread>

inline constexpr std::chrono::seconds kGenerousWait{60};

/// Calls `done` every `interval` until it answers true (true) or
/// kGenerousWait has passed (false, after one last call).
template <typename Condition>
bool WaitFor(Condition done, std::chrono::milliseconds interval = std::chrono::milliseconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + kGenerousWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return done();
        std::this_thread::sleep_for(interval);
    }
    return true;
}

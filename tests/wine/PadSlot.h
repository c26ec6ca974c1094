// Which joypad of the input code a virtual pad is: the one whose record shows
// the pad's button 0 while it is held. A pad's first press may reach Wine's
// DirectInput before the device reads its reports, and is then never seen, so
// the press is repeated until one arrives.
#pragma once

#include <chrono>
#include <vector>

#include "input/COrunInput.h"
#include "tests/wine/PadDriver.h"
#include "tests/wine/WaitFor.h"

/// The record of joypad `slot` after a fresh Update.
inline JoyButtonState PollJoypad(COrunInput& input, uint32_t slot) {
    input.Update();
    JoyButtonState state{};
    input.GetJoyButton(state, slot);
    return state;
}

/// Sets `input` up again and again until it takes `count` joypads at two
/// set-ups a second apart (bounded), and answers whether it did. Wine adds
/// a pad's device in steps, and a device opened before the last step may
/// never report; once the count holds for a second the pads are complete.
inline bool TakeSettledJoypads(COrunInput& input, HINSTANCE instance, HWND window, uint32_t count) {
    bool previous = false;
    return WaitFor(
        [&] {
            const bool now =
                input.Initialize(instance, window) == 1 && input.GetJoystickCount() == count;
            const bool settled = now && (previous || count == 0);
            previous = now;
            return settled;
        },
        std::chrono::seconds(1));
}

/// Waits (bounded) until no joypad of `input` shows a button; whether so.
inline bool WaitAllLetGo(COrunInput& input) {
    return WaitFor([&] {
        for (uint32_t slot = 0; slot < input.GetJoystickCount(); ++slot)
            if (PollJoypad(input, slot).AnyButton != 0) return false;
        return true;
    });
}

/// Presses button 0 of pad `pad` once, until a joypad of `input` not marked
/// in `taken` shows it or a press's time is up, lets go of it and waits until
/// the joypad lets go too. Every other pad must be idle. The joypad's
/// number, or -1 when none showed the press (it may have come too early for
/// Wine's DirectInput, or the pad is not offered).
inline int FindPadSlotOnce(COrunInput& input, PadDriver& driver, int pad,
                           const std::vector<bool>& taken = {}) {
    // Long enough for a press to come through on a loaded machine; a press
    // that takes longer is only repeated.
    constexpr auto kOnePress = std::chrono::milliseconds(500);
    int found = -1;
    auto shows = [&] {
        for (uint32_t slot = 0; slot < input.GetJoystickCount(); ++slot) {
            if (slot < taken.size() && taken[slot]) continue;
            if (PollJoypad(input, slot).AnyButton == 0) continue;
            found = static_cast<int>(slot);
            return true;
        }
        return false;
    };
    driver.Button(pad, 0, true);
    const auto until = std::chrono::steady_clock::now() + kOnePress;
    while (!shows() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    driver.Button(pad, 0, false);
    if (found >= 0 &&
        !WaitFor([&] { return PollJoypad(input, static_cast<uint32_t>(found)).AnyButton == 0; }))
        return -1;
    return found;
}

/// Presses and lets go of button 0 of pad `pad` until a joypad of `input`
/// not marked in `taken` shows it (bounded), and waits until it lets go
/// again. Every other pad must be idle. The joypad's number, or -1.
inline int FindPadSlot(COrunInput& input, PadDriver& driver, int pad,
                       const std::vector<bool>& taken = {}) {
    int found = -1;
    WaitFor([&] { return (found = FindPadSlotOnce(input, driver, pad, taken)) >= 0; });
    return found;
}

// Reads, through the input code, the game's number for every SDL button of a
// set of virtual pads, and prints them for cross-check.sh to compare:
//   on Linux over the joypad layer's numbering model, with the pads attached
//   in this process;
//   on Windows over the system's DirectInput, run inside Wine with the pads
//   attached in Wine's joystick driver through the pad host.
// Usage: pad_numbers PADFILE [hidraw] (one pad a line, as PadFile.h
// describes). With hidraw, the Linux build numbers the pads for a Wine that
// reads PlayStation pads through hidraw (Wine 9.1 and newer), whatever the
// prefix says; Wine's half reads whatever its session is (check-hidraw.sh).
// Prints, for each pad in the file's order:
//   NAME count BUTTONS
//   NAME button SDL_BUTTON game GAME_BUTTONS     (comma-separated, or -)
// Exits with 1 and a message on standard error when a pad never appears or a
// press never arrives.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "input/COrunInput.h"
#include "tests/wine/PadSlot.h"
#include "tests/wine/WaitFor.h"

#ifdef _WIN32
#include "tests/wine/ForegroundWindow.h"
#include "tests/wine/PadControl.h"
#else
#include "platform/dinput/DirectInput8Create.h"
#include "tests/wine/SdlPadDriver.h"
#endif

namespace {

struct Pad {
    std::string description;
    std::string name;
    int buttons = 0;    // SDL's
    int number = -1;    // the driver's
    uint32_t slot = 0;  // the input code's joypad number
};

std::vector<Pad> ReadPads(const char* path) {
    std::vector<Pad> pads;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        Pad pad;
        if (!(words >> pad.name) || pad.name[0] == '#') continue;
        pad.description = line;
        for (std::string word; words >> word;)
            if (word.rfind("buttons=", 0) == 0) pad.buttons = std::stoi(word.substr(8));
        pads.push_back(pad);
    }
    return pads;
}

std::vector<int> Held(COrunInput& input, uint32_t slot) {
    const JoyButtonState state = PollJoypad(input, slot);
    std::vector<int> held;
    for (int j = 0; j < 32; ++j)
        if (state.Button[j] != 0) held.push_back(j);
    return held;
}

std::string Numbers(const std::vector<int>& numbers) {
    if (numbers.empty()) return "-";
    std::string text;
    for (int n : numbers) text += (text.empty() ? "" : ",") + std::to_string(n);
    return text;
}

int Fail(const std::string& why) {
    std::cerr << "pad_numbers: " << why << "\n";
    return 1;
}

// Pulls out the pads it attached, whatever the measurement's outcome, so
// that the next program of the Wine session starts without them.
class Attached {
public:
    Attached(PadDriver& driver, std::vector<Pad>& pads) : driver_(driver), pads_(pads) {}
    ~Attached() {
        for (const Pad& pad : pads_)
            if (pad.number >= 0) driver_.Unplug(pad.number);
    }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;

private:
    PadDriver& driver_;
    std::vector<Pad>& pads_;
};

int Measure(PadDriver& driver, HINSTANCE instance, HWND window, std::vector<Pad>& pads) {
    Attached attached(driver, pads);
    for (Pad& pad : pads) {
        pad.number = driver.Attach(pad.description);
        if (pad.number < 0) return Fail("cannot attach " + pad.name);
    }
    COrunInput input;
    const auto count = static_cast<uint32_t>(pads.size());
    if (!TakeSettledJoypads(input, instance, window, count))
        return Fail("the input code took " + std::to_string(input.GetJoystickCount()) +
                    " joypads, not " + std::to_string(count));

    // A pad reports first at its first event: a press and release each,
    // which also tells which joypad it is.
    std::vector<bool> taken(count, false);
    if (!WaitAllLetGo(input)) return Fail("a joypad holds a button before any was pressed");
    for (Pad& pad : pads) {
        const int slot = FindPadSlot(input, driver, pad.number, taken);
        if (slot < 0) return Fail(pad.name + ": its button 0 never arrived");
        pad.slot = static_cast<uint32_t>(slot);
        taken[pad.slot] = true;
    }

    for (const Pad& pad : pads) {
        std::cout << pad.name << " count " << input.GetButtonCount(pad.slot) << "\n";
        // Button 0 alone, then every other button with button 0 pressed after
        // it: once button 0's numbers arrive, the other's have arrived too.
        driver.Button(pad.number, 0, true);
        std::vector<int> reference;
        WaitFor([&] { return !(reference = Held(input, pad.slot)).empty(); });
        driver.Button(pad.number, 0, false);
        std::cout << pad.name << " button 0 game " << Numbers(reference) << "\n";
        if (!WaitFor([&] { return Held(input, pad.slot).empty(); }))
            return Fail(pad.name + ": button 0 never let go");
        for (int button = 1; button < pad.buttons; ++button) {
            driver.Button(pad.number, button, true);
            driver.Button(pad.number, 0, true);
            std::vector<int> held;
            if (!WaitFor([&] {
                    held = Held(input, pad.slot);
                    return std::includes(held.begin(), held.end(), reference.begin(),
                                         reference.end());
                }))
                return Fail(pad.name + ": button 0 with button " + std::to_string(button) +
                            " never arrived (the game's buttons held: " + Numbers(held) + ")");
            std::vector<int> own;
            std::set_difference(held.begin(), held.end(), reference.begin(), reference.end(),
                                std::back_inserter(own));
            std::cout << pad.name << " button " << button << " game " << Numbers(own) << "\n";
            driver.Button(pad.number, button, false);
            driver.Button(pad.number, 0, false);
            if (!WaitFor([&] { return Held(input, pad.slot).empty(); }))
                return Fail(pad.name + ": button " + std::to_string(button) + " never let go");
        }
    }

    // No device is held open while Wine's driver removes the pads.
    input.Release();
    for (Pad& pad : pads) {
        driver.Unplug(pad.number);
        pad.number = -1;
    }
    if (!TakeSettledJoypads(input, instance, window, 0)) return Fail("the pads did not go away");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool hidraw = argc == 3 && std::string(argv[2]) == "hidraw";
    if (argc != 2 && !hidraw) return Fail("usage: pad_numbers PADFILE [hidraw]");
    std::vector<Pad> pads = ReadPads(argv[1]);
    if (pads.empty()) return Fail(std::string("no pad in ") + argv[1]);
#ifdef _WIN32
    PadControl driver;
    if (!driver.Ready()) return Fail("SORVANE_PAD_CONTROL names no control file");
    ForegroundWindow& window = SharedForegroundWindow();
    if (!window.InFront()) return Fail("no window in front (is there a display?)");
    return Measure(driver, GetModuleHandleA(nullptr), window.Handle(), pads);
#else
    if (hidraw) DInputSetRuntimeChoice(RuntimeChoice::Wine10_9AndNewer);
    SdlPadDriver driver;
    if (!driver.Started()) return Fail(std::string("SDL: ") + SDL_GetError());
    int window = 0;  // stands in for the window's handle
    return Measure(driver, nullptr, &window, pads);
#endif
}

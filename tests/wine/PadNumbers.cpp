// Reads, through the input code, which joypad every pad of a set of virtual
// pads is and the game's number for each of its SDL buttons, and prints them
// for cross-check.sh to compare:
//   on Linux over the joypad layer's numbering model, with the pads attached
//   in this process;
//   on Windows over the system's DirectInput, run inside Wine with the pads
//   attached in Wine's joystick driver through the pad host.
// Usage: pad_numbers [--wine VERSION | --hidraw] PADFILE [SETFILE...]
//   PADFILE  one pad a line, as PadFile.h describes;
//   SETFILE  one set a line, "SET PAD...": the pads (by name, a name given
//            twice is that pad twice) attached together in that order; without
//            one, one set "all" of every pad of PADFILE in the file's order;
//   VERSION  (Linux) what `wine --version` says: the pads are numbered for
//            that Wine rather than for the one the layer finds;
//   --hidraw the session reads PlayStation pads through hidraw
//            (check-hidraw.sh): the Linux build numbers the pads for a Wine
//            that does (9.1 and newer), whatever the prefix says, and no set
//            gets the fence pad, which a session without Wine's SDL bus
//            would never offer.
// Every other set also gets the fence pad, attached last (kFence). The sets are
// measured one after another, each alone. Prints, for each set:
//   SET joypad J PAD                   the pad the input code takes as joypad
//                                      J, from 0 (EnumDevices' order)
//   SET PAD count BUTTONS              for each pad taken, in joypad order
//   SET PAD button SDL_BUTTON game GAME_BUTTONS   (comma-separated, or -)
//   SET PAD absent                     for each pad not offered at all
// The second copy of a pad in a set is PAD#2. Exits with 1 and a message on
// standard error when a pad cannot be attached, a joypad never shows which
// pad it is or a press never arrives.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "input/COrunInput.h"
#include "platform/dinput/DirectInput8Create.h"
#include "tests/wine/PadSlot.h"
#include "tests/wine/WaitFor.h"

#ifdef _WIN32
#include <setupapi.h>

#include "tests/wine/ForegroundWindow.h"
#include "tests/wine/PadControl.h"
#else
#include "platform/dinput/WineVersion.h"
#include "tests/wine/SdlPadDriver.h"
#endif

namespace {

// Attached last to every set (TakeSetJoypads says why). Its ids sort after
// every other pad's, so it is the last joypad on both sides.
constexpr const char* kFence = "Fence axes=2 buttons=1 vendor=0xffff product=0xffff";
// How often Wine's devices are looked at while they come: not so often that
// the look takes the cores Wine's driver needs meanwhile.
constexpr auto kCheckInterval = std::chrono::milliseconds(100);

struct Pad {
    std::string label;  // the name, with #2 for a second copy
    std::string description;
    int axes = 0;  // SDL's
    int buttons = 0;
    unsigned vendor = 0;
    unsigned product = 0;
    int number = -1;                       // the driver's
    int slot = -1;                         // the input code's joypad number; -1: not offered
    std::map<int, std::vector<int>> game;  // per SDL button
};

struct PadSet {
    std::string name;
    std::vector<Pad> pads;
};

int Fail(const std::string& why) {
    std::cerr << "pad_numbers: " << why << "\n";
    return 1;
}

Pad PadOf(const std::string& line) {
    std::istringstream words(line);
    Pad pad;
    words >> pad.label;
    pad.description = line;
    for (std::string word; words >> word;) {
        const auto eq = word.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = word.substr(0, eq);
        const std::string value = word.substr(eq + 1);
        if (key == "axes") pad.axes = std::stoi(value);
        if (key == "buttons") pad.buttons = std::stoi(value);
        if (key == "vendor") pad.vendor = static_cast<unsigned>(std::stoul(value, nullptr, 0));
        if (key == "product") pad.product = static_cast<unsigned>(std::stoul(value, nullptr, 0));
    }
    return pad;
}

// The pads of PADFILE by name, in the file's order.
std::vector<Pad> ReadPads(const char* path) {
    std::vector<Pad> pads;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string name;
        if (!(words >> name) || name[0] == '#') continue;
        pads.push_back(PadOf(line));
    }
    return pads;
}

// The sets of SETFILE; false (with a message) for a set naming an unknown pad.
bool ReadSets(const char* path, const std::vector<Pad>& known, std::vector<PadSet>& sets) {
    std::ifstream file(path);
    if (!file) return Fail(std::string("cannot read ") + path) == 0;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        PadSet set;
        if (!(words >> set.name) || set.name[0] == '#') continue;
        for (std::string name; words >> name;) {
            const auto found = std::find_if(known.begin(), known.end(),
                                            [&](const Pad& pad) { return pad.label == name; });
            if (found == known.end())
                return Fail("set " + set.name + " names an unknown pad " + name) == 0;
            Pad pad = *found;
            const auto copies = std::count_if(set.pads.begin(), set.pads.end(), [&](const Pad& p) {
                return p.description == pad.description;
            });
            if (copies > 0) pad.label += "#" + std::to_string(copies + 1);
            set.pads.push_back(pad);
        }
        sets.push_back(set);
    }
    return true;
}

#ifdef _WIN32
// GUID_DEVINTERFACE_HID: the interfaces Wine's DirectInput looks among.
constexpr GUID kHidInterface = {
    0x4d1e55b2, 0xf16f, 0x11cf, {0x88, 0xcb, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};

// A pad's ids as a device path spells them: "vid_vvvv&pid_pppp".
std::string PathIds(const Pad& pad) {
    char ids[32];
    std::snprintf(ids, sizeof ids, "vid_%04x&pid_%04x", pad.vendor, pad.product);
    return ids;
}

// The HID device interfaces present now, counted by the ids in their paths.
// Reads the registry only: no device is opened.
std::map<std::string, std::size_t> PresentHidInterfaces() {
    std::map<std::string, std::size_t> present;
    const HDEVINFO set = SetupDiGetClassDevsA(&kHidInterface, nullptr, nullptr,
                                              DIGCF_DEVICEINTERFACE | DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) return present;
    SP_DEVICE_INTERFACE_DATA iface{};
    iface.cbSize = sizeof iface;
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &kHidInterface, i, &iface); ++i) {
        alignas(SP_DEVICE_INTERFACE_DETAIL_DATA_A) char
            buffer[sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A) + MAX_PATH];
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer);
        detail->cbSize = sizeof *detail;
        if (!SetupDiGetDeviceInterfaceDetailA(set, &iface, detail, sizeof buffer, nullptr, nullptr))
            continue;
        std::string path = detail->DevicePath;
        for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto at = path.find("vid_");
        if (at != std::string::npos && path.size() >= at + 17) ++present[path.substr(at, 17)];
    }
    SetupDiDestroyDeviceInfoList(set);
    return present;
}
#endif

// Sets `input` up once Wine's DirectInput offers the set's pads; whether it
// did (bounded). Every pad with axes reaches the game through Wine's SDL
// path (no pad here has a PlayStation's ids), so its device is awaited; a
// joystick without axes may be turned down. Wine's driver takes SDL's pads
// one after another, and the fence, a plain pad like the axis-less ones,
// is attached last: once its device is there, theirs is too if Wine made
// one. (On Linux the layer offers what SDL has at once.)
bool TakeSetJoypads(COrunInput& input, HINSTANCE instance, HWND window,
                    const std::vector<Pad>& pads) {
#ifdef _WIN32
    std::map<std::string, std::size_t> awaited;
    for (const Pad& pad : pads) {
        awaited.emplace(PathIds(pad), 0);
        if (pad.axes > 0) ++awaited[PathIds(pad)];
    }
    std::size_t offered = 0;
    const bool arrived = WaitFor(
        [&] {
            std::map<std::string, std::size_t> present = PresentHidInterfaces();
            offered = 0;
            for (const auto& [ids, count] : awaited) {
                if (present[ids] < count) return false;
                offered += present[ids];
            }
            return true;
        },
        kCheckInterval);
    // DirectInput may open a device a moment after its interface is there.
    return arrived && WaitFor(
                          [&] {
                              return input.Initialize(instance, window) == 1 &&
                                     input.GetJoystickCount() == offered;
                          },
                          kCheckInterval);
#else
    (void)pads;
    return input.Initialize(instance, window) == 1;
#endif
}

// Waits (bounded) until no HID interface with the ids of `pads` is left:
// Wine may list a pad's interface a moment after DirectInput stopped
// offering its device, and the next set must not count it. Whether none is.
bool InterfacesGone(const std::vector<Pad>& pads) {
#ifdef _WIN32
    return WaitFor(
        [&] {
            std::map<std::string, std::size_t> present = PresentHidInterfaces();
            for (const Pad& pad : pads)
                if (present[PathIds(pad)] != 0) return false;
            return true;
        },
        kCheckInterval);
#else
    (void)pads;
    return true;
#endif
}

std::vector<int> Held(COrunInput& input, uint32_t slot) {
    const JoyButtonState state = PollJoypad(input, static_cast<uint32_t>(slot));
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

// Pulls out the pads it attached, whatever the measurement's outcome, so
// that the next set (or program of the Wine session) starts without them.
class Attached {
public:
    Attached(PadDriver& driver, std::vector<Pad>& pads) : driver_(driver), pads_(pads) {}
    ~Attached() { UnplugAll(); }
    Attached(const Attached&) = delete;
    Attached& operator=(const Attached&) = delete;
    void UnplugAll() {
        // The pads the game was offered first: the host waits for Wine's
        // driver to let go of each.
        for (Pad& pad : pads_)
            if (pad.number >= 0 && pad.slot >= 0) driver_.Unplug(std::exchange(pad.number, -1));
        for (Pad& pad : pads_)
            if (pad.number >= 0) driver_.UnplugUnoffered(std::exchange(pad.number, -1));
    }

private:
    PadDriver& driver_;
    std::vector<Pad>& pads_;
};

// Which joypad each pad is: each pad not yet found presses its button 0 in
// turn until every joypad is known; a pad left over is not offered. A device
// that Wine's DirectInput offered before its last step may never report
// (TakeSettledJoypads): after a round that leaves a joypad unknown, the
// input code is set up anew, and what it takes is sorted out again.
bool FindSlots(COrunInput& input, HINSTANCE instance, HWND window, std::vector<Pad>& pads,
               PadDriver& driver, std::string& why) {
    uint32_t count = 0;
    uint32_t known = 0;
    std::vector<bool> taken;
    auto start = [&] {
        count = input.GetJoystickCount();
        known = 0;
        taken.assign(count, false);
        for (Pad& pad : pads) pad.slot = -1;
    };
    start();
    const bool all = WaitFor([&] {
        if (!WaitAllLetGo(input)) return false;
        for (Pad& pad : pads) {
            if (known == count) break;
            if (pad.slot >= 0) continue;
            pad.slot = FindPadSlotOnce(input, driver, pad.number, taken);
            if (pad.slot < 0) continue;
            // A press that came after its time could show during the next
            // pad's: the joypad must show a second press of this pad.
            std::vector<bool> others(count, true);
            others[static_cast<uint32_t>(pad.slot)] = false;
            if (FindPadSlotOnce(input, driver, pad.number, others) != pad.slot) {
                pad.slot = -1;
                continue;
            }
            taken[static_cast<uint32_t>(pad.slot)] = true;
            ++known;
        }
        if (known == count) return true;
        input.Initialize(instance, window);
        start();
        return false;
    });
    if (!all) why = std::to_string(count - known) + " joypads never showed which pad they are";
    return all;
}

// The game's buttons of every offered pad: each round holds one SDL button
// of every pad that has it, then button 0 as a fence (once button 0's
// numbers arrive, the other's have arrived too), so the pads of a set are
// read side by side.
bool ReadButtons(COrunInput& input, PadDriver& driver, std::vector<Pad>& pads, std::string& why) {
    std::vector<Pad*> offered;
    int rounds = 0;
    for (Pad& pad : pads) {
        if (pad.slot < 0) continue;
        offered.push_back(&pad);
        rounds = std::max(rounds, pad.buttons);
    }
    std::map<Pad*, std::vector<int>> reference;
    for (int button = 0; button < rounds; ++button) {
        std::vector<Pad*> round;
        for (Pad* pad : offered)
            if (button < pad->buttons) round.push_back(pad);
        for (Pad* pad : round) {
            if (button > 0) driver.Button(pad->number, button, true);
            driver.Button(pad->number, 0, true);
        }
        for (Pad* pad : round) {
            const auto slot = static_cast<uint32_t>(pad->slot);
            std::vector<int> held;
            const std::vector<int>& fence = reference[pad];
            if (!WaitFor([&] {
                    held = Held(input, slot);
                    return button == 0 ? !held.empty()
                                       : std::includes(held.begin(), held.end(), fence.begin(),
                                                       fence.end());
                })) {
                why = pad->label + ": button 0 with button " + std::to_string(button) +
                      " never arrived (the game's buttons held: " + Numbers(held) + ")";
                return false;
            }
            if (button == 0) {
                reference[pad] = held;
                pad->game[0] = held;
            } else {
                std::vector<int>& own = pad->game[button];
                std::set_difference(held.begin(), held.end(), fence.begin(), fence.end(),
                                    std::back_inserter(own));
            }
        }
        for (Pad* pad : round) {
            if (button > 0) driver.Button(pad->number, button, false);
            driver.Button(pad->number, 0, false);
        }
        if (!WaitAllLetGo(input)) {
            why = "button " + std::to_string(button) + " never let go";
            return false;
        }
    }
    return true;
}

int Measure(PadDriver& driver, HINSTANCE instance, HWND window, PadSet& set, bool fence) {
    if (fence) set.pads.push_back(PadOf(kFence));
    Attached attached(driver, set.pads);
    for (Pad& pad : set.pads) {
        pad.number = driver.Attach(pad.description);
        if (pad.number < 0) return Fail(set.name + ": cannot attach " + pad.label);
    }
    COrunInput input;
    if (!TakeSetJoypads(input, instance, window, set.pads))
        return Fail(set.name + ": the pads were never all offered");
    std::string why;
    if (!FindSlots(input, instance, window, set.pads, driver, why) ||
        !ReadButtons(input, driver, set.pads, why))
        return Fail(set.name + ": " + why);

    std::vector<const Pad*> order;
    for (const Pad& pad : set.pads)
        if (pad.slot >= 0) order.push_back(&pad);
    std::sort(order.begin(), order.end(),
              [](const Pad* a, const Pad* b) { return a->slot < b->slot; });
    for (const Pad* pad : order)
        std::cout << set.name << " joypad " << pad->slot << " " << pad->label << "\n";
    for (const Pad* pad : order) {
        std::cout << set.name << " " << pad->label << " count "
                  << input.GetButtonCount(static_cast<uint32_t>(pad->slot)) << "\n";
        for (const auto& [button, game] : pad->game)
            std::cout << set.name << " " << pad->label << " button " << button << " game "
                      << Numbers(game) << "\n";
    }
    for (const Pad& pad : set.pads)
        if (pad.slot < 0) std::cout << set.name << " " << pad.label << " absent\n";

    // No device is held open while Wine's driver removes the pads.
    input.Release();
    attached.UnplugAll();
    // The next set's fence must not be this one's. (Looked at seldom: Wine's
    // driver lets go of a pad only once no program holds its device.)
    if (!TakeSettledJoypads(input, instance, window, 0) || !InterfacesGone(set.pads))
        return Fail(set.name + ": the pads did not go away");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    [[maybe_unused]] std::string wine;  // the Windows half reads Wine itself
    bool hidraw = false;
    if (args.size() >= 2 && args[0] == "--wine") {
        wine = args[1];
        args.erase(args.begin(), args.begin() + 2);
    } else if (!args.empty() && args[0] == "--hidraw") {
        hidraw = true;
        args.erase(args.begin());
    }
    if (args.empty())
        return Fail("usage: pad_numbers [--wine VERSION | --hidraw] PADFILE [SETFILE...]");
    const std::vector<Pad> pads = ReadPads(args[0].c_str());
    if (pads.empty()) return Fail("no pad in " + args[0]);
    std::vector<PadSet> sets;
    for (std::size_t file = 1; file < args.size(); ++file)
        if (!ReadSets(args[file].c_str(), pads, sets)) return 1;
    if (args.size() == 1) sets.push_back({"all", pads});
#ifdef _WIN32
    PadControl driver;
    if (!driver.Ready()) return Fail("SORVANE_PAD_CONTROL names no control file");
    ForegroundWindow& window = SharedForegroundWindow();
    if (!window.InFront()) return Fail("no window in front (is there a display?)");
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const HWND handle = window.Handle();
#else
    if (hidraw) DInputSetRuntimeChoice(RuntimeChoice::Wine10_9AndNewer);
    if (!wine.empty()) {
        const std::optional<WineVersion> version = ParseWineVersion(wine);
        if (!version) return Fail("no Wine version in '" + wine + "'");
        DInputSetRuntimeChoice(!version->AtLeast(9, 1)    ? RuntimeChoice::WineUpTo9_0
                               : !version->AtLeast(10, 9) ? RuntimeChoice::Wine9_1To10_8
                                                          : RuntimeChoice::Wine10_9AndNewer);
    }
    SdlPadDriver driver;
    if (!driver.Started()) return Fail(std::string("SDL: ") + SDL_GetError());
    const HINSTANCE instance = nullptr;
    int window = 0;  // stands in for the window's handle
    const HWND handle = &window;
#endif
    for (PadSet& set : sets)
        if (const int failed = Measure(driver, instance, handle, set, !hidraw)) return failed;
    return 0;
}

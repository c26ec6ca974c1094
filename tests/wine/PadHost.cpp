// A stand-in for SDL2's shared library, loaded by Wine's joystick bus driver
// in place of the real one (it bears its name and is found first on
// LD_LIBRARY_PATH). It defines SDL_Init alone; every other function comes
// from the real library it is linked against, a copy under another soname.
//
// After the real SDL_Init it follows a control file (SORVANE_PAD_CONTROL)
// that the tests running inside Wine append to, one command a line:
//   attach NAME key=value ...   a virtual pad as PadFile.h describes it
//   press P B | release P B     button B of pad P (pads count from 0 in
//                               the order they were attached)
//   axis P A VALUE | hat P H VALUE
//   unplug P [unoffered]        (unoffered: Wine's DirectInput never
//                               offered the pad)
// so the pads Wine's DirectInput offers are the tests' to plug, press and
// pull out. A command that changes a pad's state is done once SDL's own
// reading of the pad shows it, so its event comes before the next command's:
// a test may send a second press as a fence and know that once the fence
// arrives, the first has arrived too. An unplug is done once the driver has
// closed the pad, or, for a pad never offered, once the driver has taken
// the removal from SDL's queue.
#include <SDL.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/wine/ControlFileLines.h"
#include "tests/wine/PadFile.h"
#include "tests/wine/WaitFor.h"

namespace {

// How often the control file is looked at: often enough that a test's
// command takes effect before it next reads its pads, at no cost worth naming.
constexpr auto kFollowInterval = std::chrono::milliseconds(5);

void Complain(const std::string& what) {
    std::fprintf(stderr, "sorvane pad host: %s\n", what.c_str());
}

class Host {
public:
    void Run(const std::string& control) {
        ControlFileLines lines(control);
        for (;;) {
            lines.Take([this](const std::string& line) { Execute(line); });
            std::this_thread::sleep_for(kFollowInterval);
        }
    }

private:
    SDL_Joystick* Pad(std::istringstream& words) {
        std::size_t pad = 0;
        if (!(words >> pad) || pad >= pads_.size() || pads_[pad] == nullptr) return nullptr;
        return pads_[pad];
    }

    void Execute(const std::string& line) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "attach") {
            const auto description =
                ParsePadDescription(line.substr(line.find(command) + command.size()));
            SDL_Joystick* joystick = description ? AttachPad(*description) : nullptr;
            if (joystick == nullptr) Complain("cannot attach: " + line + ": " + SDL_GetError());
            pads_.push_back(joystick);  // a failed pad keeps its number
            return;
        }
        SDL_Joystick* joystick = Pad(words);
        int which = 0;
        int value = 0;
        if (joystick == nullptr) {
            Complain("no such pad: " + line);
        } else if (command == "unplug") {
            // Wine's driver loses a removal that follows another too closely:
            // the next command waits until the driver has let go of the pad.
            // A pad it made no device of it may keep open for good (a
            // joystick without axes before Wine 10.9): for one that the game
            // was never offered, it is enough that the driver took the removal.
            std::string unoffered;
            words >> unoffered;
            const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
            DetachPad(joystick);
            for (auto& pad : pads_)
                if (pad == joystick) pad = nullptr;
            Settle(line, [id, gone = unoffered == "unoffered"] {
                return SDL_JoystickFromInstanceID(id) == nullptr || (gone && !RemovalQueued(id));
            });
        } else if (!(words >> which)) {
            Complain("malformed: " + line);
        } else if (command == "press" || command == "release") {
            const Uint8 state = command == "press" ? SDL_PRESSED : SDL_RELEASED;
            SDL_JoystickSetVirtualButton(joystick, which, state);
            Settle(line, [&] { return SDL_JoystickGetButton(joystick, which) == state; });
        } else if (!(words >> value)) {
            Complain("malformed: " + line);
        } else if (command == "axis") {
            const auto axis = static_cast<Sint16>(value);
            SDL_JoystickSetVirtualAxis(joystick, which, axis);
            Settle(line, [&] { return SDL_JoystickGetAxis(joystick, which) == axis; });
        } else if (command == "hat") {
            const auto hat = static_cast<Uint8>(value);
            SDL_JoystickSetVirtualHat(joystick, which, hat);
            Settle(line, [&] { return SDL_JoystickGetHat(joystick, which) == hat; });
        } else {
            Complain("unknown command: " + line);
        }
    }

    // Whether SDL's queue still holds the removal of pad `id` for the driver.
    static bool RemovalQueued(SDL_JoystickID id) {
        SDL_Event events[16];
        const int queued =
            SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_JOYDEVICEREMOVED, SDL_JOYDEVICEREMOVED);
        for (int i = 0; i < queued; ++i)
            if (events[i].jdevice.which == id) return true;
        return false;
    }

    // Waits until the driver's event loop has let SDL read the change.
    template <typename Condition>
    static void Settle(const std::string& line, Condition done) {
        if (!WaitFor(done)) Complain("SDL never read: " + line);
    }

    std::vector<SDL_Joystick*> pads_;
};

std::once_flag g_started;

}  // namespace

extern "C" __attribute__((visibility("default"))) int SDL_Init(Uint32 flags) {
    // The real one is the next definition after this library's own.
    using InitFunction = int (*)(Uint32);
    static const auto real = reinterpret_cast<InitFunction>(dlsym(RTLD_NEXT, "SDL_Init"));
    if (real == nullptr) {
        Complain("the real SDL_Init is missing");
        return -1;
    }
    const int result = real(flags);
    const char* control = std::getenv("SORVANE_PAD_CONTROL");
    if (result == 0 && (flags & (SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER)) != 0 &&
        control != nullptr && *control != '\0') {
        std::call_once(g_started, [path = std::string(control)] {
            std::thread([path] { Host().Run(path); }).detach();
        });
    }
    return result;
}

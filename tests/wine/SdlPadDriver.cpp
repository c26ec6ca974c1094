// Virtual pads in this process.
#include "tests/wine/SdlPadDriver.h"

#include "tests/wine/PadFile.h"

SdlPadDriver::SdlPadDriver() {
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlPadDriver::~SdlPadDriver() {
    for (std::size_t pad = 0; pad < pads_.size(); ++pad) Unplug(static_cast<int>(pad));
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int SdlPadDriver::Attach(const std::string& description) {
    const auto parsed = ParsePadDescription(description);
    SDL_Joystick* joystick = parsed && started_ ? AttachPad(*parsed) : nullptr;
    if (joystick == nullptr) return -1;
    pads_.push_back(joystick);
    return static_cast<int>(pads_.size()) - 1;
}

SDL_Joystick* SdlPadDriver::Pad(int pad) const {
    if (pad < 0 || static_cast<std::size_t>(pad) >= pads_.size()) return nullptr;
    return pads_[static_cast<std::size_t>(pad)];
}

void SdlPadDriver::Button(int pad, int button, bool down) {
    if (SDL_Joystick* joystick = Pad(pad))
        SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void SdlPadDriver::Axis(int pad, int axis, int value) {
    if (SDL_Joystick* joystick = Pad(pad))
        SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(value));
}

void SdlPadDriver::Unplug(int pad) {
    if (SDL_Joystick* joystick = Pad(pad)) {
        DetachPad(joystick);
        pads_[static_cast<std::size_t>(pad)] = nullptr;
    }
}

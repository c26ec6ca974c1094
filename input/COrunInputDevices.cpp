// Game controllers plugged in or pulled out after the set-up: the joypad
// layer's notice, and whether a joypad taken is still attached.
#include "input/COrunInput.h"

#include "platform/dinput/DirectInput8Create.h"

namespace {

struct Search {
    const GUID* instance;
    bool found;
};

BOOL FindInstance(const DIDEVICEINSTANCEA* offered, void* context) {
    auto* search = static_cast<Search*>(context);
    if (offered == nullptr || !(offered->guidInstance == *search->instance)) return DIENUM_CONTINUE;
    search->found = true;
    return DIENUM_STOP;
}

}  // namespace

bool COrunInput::JoypadsChanged() { return DInputDevicesChanged(); }

bool COrunInput::JoypadAttached(uint32_t joypad) {
    // A joypad taken implies the input system object that offered it.
    if (joypad >= joypadCount) return false;
    Search search{&joypadInstances[joypad], false};
    if (FAILED(directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, FindInstance, &search,
                                        DIEDFL_ATTACHEDONLY)))
        return true;
    return search.found;
}

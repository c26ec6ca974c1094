// Game controllers plugged in or pulled out, on Windows: the system's
// DirectInput tells a window through its messages, which the input code does
// not see, so the set of attached controllers is compared from call to call.
#include <algorithm>
#include <vector>

#include "platform/dinput/DirectInput8Create.h"

namespace {

BOOL CALLBACK Collect(const DIDEVICEINSTANCEA* instance, void* context) {
    static_cast<std::vector<GUID>*>(context)->push_back(instance->guidInstance);
    return DIENUM_CONTINUE;
}

// Held for the life of the process, like the system's own objects.
IDirectInput8A* WatchObject() {
    static IDirectInput8A* object = [] {
        IDirectInput8A* created = nullptr;
        if (FAILED(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION,
                                      IID_IDirectInput8A, &created, nullptr)))
            return static_cast<IDirectInput8A*>(nullptr);
        return created;
    }();
    return object;
}

}  // namespace

bool DInputDevicesChanged() {
    static std::vector<GUID> previous;
    static bool noted = false;
    IDirectInput8A* input = WatchObject();
    if (input == nullptr) return false;
    std::vector<GUID> attached;
    if (FAILED(input->EnumDevices(DI8DEVCLASS_GAMECTRL, Collect, &attached, DIEDFL_ATTACHEDONLY)))
        return false;
    const bool changed = noted && !std::is_permutation(attached.begin(), attached.end(),
                                                       previous.begin(), previous.end());
    previous = std::move(attached);
    noted = true;
    return changed;
}

const char* DeviceButtonLabel(IDirectInputDevice8A*, DWORD) { return nullptr; }

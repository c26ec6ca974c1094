// The input system object of the joypad API double.
#include "platform/dinput/fake/FakeInputObject.h"

#include <cstdio>
#include <new>

#include "platform/dinput/fake/FakeDevice.h"
#include "platform/dinput/fake/FakeDirectInput.h"

namespace sorvane::fake {

// Creates device objects and lists controllers for the FakeDirectInput it refers to, holding no
// state of its own except a reference count. CreateDevice looks up the unit behind a GUID and
// wraps it in a new FakeDevice, while EnumDevices fills a fresh record per pad for the callback.
// The count starts at one, and the Release that takes it to zero deletes the object.
ULONG FakeInputObject::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT FakeInputObject::CreateDevice(REFGUID guid, IDirectInputDevice8A** device, void* outer) {
    if (device == nullptr) return DIERR_INVALIDPARAM;
    *device = nullptr;
    // The output pointer is already cleared here, so this failure and the next both leave null in
    // it.
    if (outer != nullptr) return DIERR_NOAGGREGATION;
    FakeUnit* unit = fake_.FindUnit(guid);
    if (unit == nullptr || !unit->Attached()) return DIERR_DEVICENOTREG;
    *device = new FakeDevice(*this, *unit);
    return DI_OK;
}

HRESULT FakeInputObject::EnumDevices(DWORD device_class, LPDIENUMDEVICESCALLBACKA callback,
                                     void* context, DWORD flags) {
    if (callback == nullptr || device_class != DI8DEVCLASS_GAMECTRL) return DIERR_INVALIDPARAM;
    const bool attached_only = (flags & DIEDFL_ATTACHEDONLY) != 0;
    // By index: a callback may add controllers while it runs.
    for (std::size_t i = 0; i < fake_.PadCount(); ++i) {
        const FakePad& pad = fake_.Pad(i);
        if (attached_only && !pad.Attached()) continue;
        DIDEVICEINSTANCEA instance{};
        instance.dwSize = sizeof(instance);
        instance.guidInstance = pad.InstanceGuid();
        instance.guidProduct = pad.InstanceGuid();
        instance.dwDevType = DI8DEVTYPE_GAMEPAD;
        std::snprintf(instance.tszInstanceName, sizeof(instance.tszInstanceName), "%s",
                      pad.Name().c_str());
        std::snprintf(instance.tszProductName, sizeof(instance.tszProductName), "%s",
                      pad.Config().product.c_str());
        // Stopping early still counts as success, so DI_OK follows either way.
        if (callback(&instance, context) == DIENUM_STOP) break;
    }
    return DI_OK;
}

}  // namespace sorvane::fake

// The input system object of the joypad API double.
#include "platform/dinput/fake/FakeInputObject.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dinput/fake/FakeDirectInput.h"

namespace sorvane::fake {
namespace {

constexpr const char* kName = "DirectInput";

DIDEVICEINSTANCEA Instance(const FakeUnit& unit, DWORD type, const std::string& product) {
    DIDEVICEINSTANCEA instance{};
    instance.dwSize = sizeof(instance);
    instance.guidInstance = unit.InstanceGuid();
    instance.guidProduct = unit.InstanceGuid();
    instance.dwDevType = type;
    std::snprintf(instance.tszInstanceName, sizeof(instance.tszInstanceName), "%s",
                  unit.Name().c_str());
    std::snprintf(instance.tszProductName, sizeof(instance.tszProductName), "%s",
                  product.c_str());
    return instance;
}

}  // namespace

bool FakeInputObject::Alive(const char* call) {
    if (references_ > 0) return true;
    fake_.Violation(std::string(kName) + "." + call + " after its last Release");
    return false;
}

ULONG FakeInputObject::AddRef() {
    const auto entry = fake_.Record(Call::AddRef, kName);
    if (!Alive("AddRef")) return static_cast<ULONG>(fake_.Answer(entry, 0));
    ++references_;
    return static_cast<ULONG>(fake_.Answer(entry, static_cast<HRESULT>(references_)));
}

ULONG FakeInputObject::Release() {
    const auto entry = fake_.Record(Call::Release, kName);
    if (!Alive("Release")) return static_cast<ULONG>(fake_.Answer(entry, 0));
    --references_;
    return static_cast<ULONG>(fake_.Answer(entry, static_cast<HRESULT>(references_)));
}

HRESULT FakeInputObject::CreateDevice(REFGUID guid, IDirectInputDevice8A** device, void* outer) {
    FakeUnit* unit = fake_.FindUnit(guid);
    const std::string name = unit != nullptr ? unit->Name() : "unknown";
    const auto entry = fake_.Record(Call::CreateDevice, name, name);
    if (device != nullptr) *device = nullptr;
    if (!Alive("CreateDevice")) return fake_.Answer(entry, E_FAIL);
    const auto failure = fake_.TakeFailure(Call::CreateDevice, name);
    if (failure && FAILED(failure->result)) return fake_.Answer(entry, failure->result);
    HRESULT hr = DI_OK;
    if (device == nullptr) {
        hr = DIERR_INVALIDPARAM;
    } else if (outer != nullptr) {
        hr = DIERR_NOAGGREGATION;
    } else if (unit == nullptr || !unit->Attached()) {
        hr = DIERR_DEVICENOTREG;
    } else {
        *device = fake_.NewDevice(*unit);
    }
    return fake_.Answer(entry, failure ? failure->result : hr);
}

HRESULT FakeInputObject::EnumDevices(DWORD device_class, LPDIENUMDEVICESCALLBACKA callback,
                                     void* context, DWORD flags) {
    char arguments[48];
    std::snprintf(arguments, sizeof(arguments), "class=%u flags=%u", device_class, flags);
    const auto entry = fake_.Record(Call::EnumDevices, kName, {}, arguments);
    if (!Alive("EnumDevices")) return fake_.Answer(entry, E_FAIL);
    const auto failure = fake_.TakeFailure(Call::EnumDevices, kName);
    if (callback == nullptr) return fake_.Answer(entry, failure ? failure->result : DIERR_INVALIDPARAM);

    const bool failing = failure && FAILED(failure->result);
    int budget = failing ? failure->offered : -1;
    const bool attached_only = (flags & DIEDFL_ATTACHEDONLY) != 0;
    // Offers one device; false when the enumeration ends here.
    auto offer = [&](const FakeUnit& unit, DWORD type, const std::string& product) {
        if (attached_only && !unit.Attached()) return true;
        if (budget == 0) return false;
        if (budget > 0) --budget;
        const DIDEVICEINSTANCEA instance = Instance(unit, type, product);
        return callback(&instance, context) != DIENUM_STOP;
    };

    bool going = true;
    if (device_class == DI8DEVCLASS_ALL) going = offer(fake_.Keyboard(), DI8DEVTYPE_KEYBOARD, "Keyboard");
    if (device_class == DI8DEVCLASS_ALL || device_class == DI8DEVCLASS_GAMECTRL) {
        // By index: a callback may add controllers while it runs.
        for (std::size_t i = 0; going && i < fake_.PadCount(); ++i) {
            const FakePad& pad = fake_.Pad(i);
            going = offer(pad, DI8DEVTYPE_GAMEPAD, pad.Config().product);
        }
    }
    return fake_.Answer(entry, failure ? failure->result : DI_OK);
}

}  // namespace sorvane::fake

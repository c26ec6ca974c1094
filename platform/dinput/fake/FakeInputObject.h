// The input system object of the joypad API double (internal to the
// double): creates FakeDevice objects for the scripted units and enumerates
// the scripted controllers. It neither records calls nor injects failures;
// RecordingInput, the object the caller holds, does.
#pragma once

#include "platform/dinput/IDirectInput8A.h"

namespace sorvane::fake {

class FakeDirectInput;

class FakeInputObject final : public IDirectInput8A {
public:
    /// One reference, held by its RecordingInput.
    explicit FakeInputObject(FakeDirectInput& fake) : fake_(fake) {}
    FakeInputObject(const FakeInputObject&) = delete;
    FakeInputObject& operator=(const FakeInputObject&) = delete;

    /// Destroyed with the last reference (its devices hold one each).
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override;
    /// A device for the keyboard or a controller, by its instance GUID.
    /// DIERR_INVALIDPARAM for a null device pointer, DIERR_NOAGGREGATION,
    /// DIERR_DEVICENOTREG for an unknown GUID or a detached unit.
    HRESULT CreateDevice(REFGUID guid, IDirectInputDevice8A** device, void* outer) override;
    /// DI8DEVCLASS_GAMECTRL: the controllers in the order added, detached
    /// ones only without DIEDFL_ATTACHEDONLY. DIERR_INVALIDPARAM for a null
    /// callback or another class.
    HRESULT EnumDevices(DWORD device_class, LPDIENUMDEVICESCALLBACKA callback, void* context,
                        DWORD flags) override;

private:
    ~FakeInputObject() = default;

    FakeDirectInput& fake_;
    ULONG references_ = 1;
};

}  // namespace sorvane::fake

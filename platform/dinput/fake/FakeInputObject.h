// The input system object of the joypad API double (internal to the double):
// creates FakeDevice objects and enumerates the scripted controllers.
#pragma once

#include "platform/dinput/IDirectInput8A.h"

namespace sorvane::fake {

class FakeDirectInput;

class FakeInputObject final : public IDirectInput8A {
public:
    explicit FakeInputObject(FakeDirectInput& fake) : fake_(fake) {}
    ~FakeInputObject() = default;
    FakeInputObject(const FakeInputObject&) = delete;
    FakeInputObject& operator=(const FakeInputObject&) = delete;

    ULONG References() const { return references_; }

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateDevice(REFGUID guid, IDirectInputDevice8A** device, void* outer) override;
    HRESULT EnumDevices(DWORD device_class, LPDIENUMDEVICESCALLBACKA callback, void* context,
                        DWORD flags) override;

private:
    bool Alive(const char* call);

    FakeDirectInput& fake_;
    ULONG references_ = 1;
};

}  // namespace sorvane::fake

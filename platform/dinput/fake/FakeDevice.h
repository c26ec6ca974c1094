// A device object of the joypad API double (internal to the double): answers
// the device interface for one FakeUnit, records each call and applies the
// failure rules.
#pragma once

#include <string>

#include "platform/dinput/IDirectInputDevice8A.h"
#include "platform/dinput/fake/FakeCall.h"

namespace sorvane::fake {

class FakeDirectInput;
class FakeUnit;

class FakeDevice final : public IDirectInputDevice8A {
public:
    FakeDevice(FakeDirectInput& fake, FakeUnit& unit);
    ~FakeDevice() = default;
    FakeDevice(const FakeDevice&) = delete;
    FakeDevice& operator=(const FakeDevice&) = delete;

    ULONG References() const { return references_; }
    const std::string& Name() const;

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetCapabilities(DIDEVCAPS* caps) override;
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context,
                        DWORD flags) override;
    HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT GetDeviceState(DWORD size, void* data) override;
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT Poll() override;

private:
    // Records a violation and answers false once the last reference is gone.
    bool Alive(Call call);
    HRESULT DoGetDeviceState(DWORD size, void* data);
    HRESULT DoSetProperty(REFGUID property, const DIPROPHEADER* header);

    FakeDirectInput& fake_;
    FakeUnit& unit_;
    ULONG references_ = 1;
};

}  // namespace sorvane::fake

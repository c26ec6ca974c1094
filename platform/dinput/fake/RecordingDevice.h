// The device object a caller of the joypad API double holds: it records each
// call, catches calls made after the last Release, applies the failure rules
// (FakeDirectInput::Intercept) and hands the rest to the FakeDevice inside.
// It is kept until the FakeDirectInput goes, so a late call is caught rather
// than touching freed memory.
#pragma once

#include <string>

#include "platform/dinput/IDirectInputDevice8A.h"

namespace sorvane::fake {

class FakeDirectInput;
class FakeUnit;

class RecordingDevice final : public IDirectInputDevice8A {
public:
    /// Takes over the one reference on `inner`, a new device of `unit`.
    RecordingDevice(FakeDirectInput& fake, FakeUnit& unit, IDirectInputDevice8A& inner);
    /// Gives back the reference on the inner device if the caller has not.
    ~RecordingDevice();
    RecordingDevice(const RecordingDevice&) = delete;
    RecordingDevice& operator=(const RecordingDevice&) = delete;

    /// The caller's references; the inner device goes with the last one.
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
    /// A failed read, whatever the reason, fills a buffer of the device's
    /// state size with FakeDirectInput::kFailedReadFill.
    HRESULT GetDeviceState(DWORD size, void* data) override;
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT Poll() override;
    /// Not recorded and never failed: it is no call of the interface the
    /// input code was written against. Null after the last Release.
    const char* ButtonLabel(DWORD button) override;

private:
    FakeDirectInput& fake_;
    FakeUnit& unit_;
    IDirectInputDevice8A* inner_;  // null once the last reference is gone
    ULONG references_ = 1;
};

}  // namespace sorvane::fake

// The input system object a caller of the joypad API double holds: it
// records each call, catches calls made after the last Release, applies the
// failure rules (FakeDirectInput::Intercept) and hands the rest to the
// FakeInputObject inside, wrapping every device created in a RecordingDevice.
#pragma once

#include "platform/dinput/IDirectInput8A.h"

namespace sorvane::fake {

class FakeDirectInput;

class RecordingInput final : public IDirectInput8A {
public:
    /// Takes over the one reference on `inner`.
    RecordingInput(FakeDirectInput& fake, IDirectInput8A& inner);
    /// Gives back the reference on the inner object if the caller has not.
    ~RecordingInput();
    RecordingInput(const RecordingInput&) = delete;
    RecordingInput& operator=(const RecordingInput&) = delete;

    /// The caller's references, which its devices do not add to.
    ULONG References() const { return references_; }

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateDevice(REFGUID guid, IDirectInputDevice8A** device, void* outer) override;
    HRESULT EnumDevices(DWORD device_class, LPDIENUMDEVICESCALLBACKA callback, void* context,
                        DWORD flags) override;

private:
    FakeDirectInput& fake_;
    IDirectInput8A* inner_;  // null once the last reference is gone
    ULONG references_ = 1;
};

}  // namespace sorvane::fake

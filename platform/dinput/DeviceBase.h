// What the keyboard and the joypad devices share: the reference count, the
// reference on the input object that created them, the data format, the
// cooperative level and the acquired flag.
#pragma once

#include "platform/dinput/DInputTypes.h"
#include "platform/dinput/IDirectInput8A.h"
#include "platform/dinput/IDirectInputDevice8A.h"

class DeviceBase : public IDirectInputDevice8A {
public:
    DeviceBase(const DeviceBase&) = delete;
    DeviceBase& operator=(const DeviceBase&) = delete;

    ULONG AddRef() override;
    /// The device is destroyed with its last reference; the reference it
    /// holds on its input object goes with it, so the input object may be
    /// released before or after its devices.
    ULONG Release() override;

    /// Accepts only the one format of this kind of device (matched by its
    /// size); DIERR_INVALIDPARAM otherwise.
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override;

    /// flags must name exactly one of DISCL_EXCLUSIVE / DISCL_NONEXCLUSIVE and
    /// one of DISCL_FOREGROUND / DISCL_BACKGROUND (DIERR_INVALIDPARAM
    /// otherwise). The window is opaque to this layer and may be null: the
    /// keyboard already reflects the active window only (KeyboardFeed.h), and
    /// joypads are read whatever window is active.
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;

    /// DIERR_INVALIDPARAM before SetDataFormat; DI_NOEFFECT when already
    /// acquired; otherwise whatever PrepareAcquire answers (DI_OK on success).
    HRESULT Acquire() override;
    /// DI_NOEFFECT when not acquired, DI_OK otherwise.
    HRESULT Unacquire() override;

protected:
    /// data_size: the size of the device's state (the size of its one format).
    DeviceBase(IDirectInput8A& owner, DWORD data_size);
    virtual ~DeviceBase();

    /// Called by Acquire before the device becomes acquired; a failure keeps
    /// it unacquired.
    virtual HRESULT PrepareAcquire() { return DI_OK; }

    bool FormatSet() const { return format_set_; }
    bool Acquired() const { return acquired_; }
    DWORD DataSize() const { return data_size_; }
    /// The device went away: it stays unacquired until acquired again.
    void DropAcquisition() { acquired_ = false; }

private:
    IDirectInput8A& owner_;
    ULONG references_ = 1;
    DWORD data_size_;
    bool format_set_ = false;
    bool acquired_ = false;
};

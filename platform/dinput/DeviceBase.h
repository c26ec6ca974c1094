// The rules every device of the layer keeps, written once: reference
// counting, the data format before Acquire, Acquire before Poll and
// GetDeviceState, the state size of the data format, cooperative flags, the
// shape of property requests and object enumeration. A backend (SDL's
// joypads, the keyboard feed, the test double's scripted devices) derives
// from it and supplies only what its kind of device has and reads; no
// backend answers a call before these rules have been checked.
#pragma once

#include <cstddef>

#include "platform/dinput/AxisRange.h"
#include "platform/dinput/DInputTypes.h"
#include "platform/dinput/IDirectInput8A.h"
#include "platform/dinput/IDirectInputDevice8A.h"

class DeviceBase : public IDirectInputDevice8A {
public:
    DeviceBase(const DeviceBase&) = delete;
    DeviceBase& operator=(const DeviceBase&) = delete;

    ULONG AddRef() final;
    /// The device is destroyed with its last reference; the reference it
    /// holds on its input object goes with it, so the input object may be
    /// released before or after its devices.
    ULONG Release() final;

    /// DIERR_INVALIDPARAM for a null pointer or a dwSize other than
    /// sizeof(DIDEVCAPS); otherwise the caps are cleared and the backend fills
    /// in the device's type, flags and counts.
    HRESULT GetCapabilities(DIDEVCAPS* caps) final;

    /// Offers the backend's objects in its order (axes, then buttons, then
    /// hats) until the callback answers DIENUM_STOP: all of them for
    /// DIDFT_ALL, otherwise those whose type bits meet the DIDFT_ bits of
    /// flags (DIDFT_AXIS: the axes). DI_OK; DIERR_INVALIDPARAM for a null callback.
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context, DWORD flags) final;

    /// DIPROP_RANGE: a DIPROPRANGE with lMin < lMax, for every axis (DIPH_DEVICE,
    /// dwObj 0), one axis by its dwType (DIPH_BYID) or by its DIJOYSTATE
    /// offset (DIPH_BYOFFSET); DIERR_OBJECTNOTFOUND for an axis the device
    /// does not have. DIPROP_AXISMODE: a DIPROPDWORD for the device with
    /// DIPROPAXISMODE_ABS or _REL; the backend answers whether it takes the
    /// mode. DIERR_INVALIDPARAM for a null or malformed header or value,
    /// DIERR_UNSUPPORTED for another property or a device without axis
    /// properties (the keyboard).
    HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) final;

    /// Accepts only the one format of this kind of device (matched by its
    /// size); DIERR_INVALIDPARAM otherwise.
    HRESULT SetDataFormat(const DIDATAFORMAT* format) final;

    /// flags must name exactly one of DISCL_EXCLUSIVE / DISCL_NONEXCLUSIVE and
    /// one of DISCL_FOREGROUND / DISCL_BACKGROUND (DIERR_INVALIDPARAM
    /// otherwise). The window is opaque to this layer and may be null: the
    /// keyboard already reflects the active window only (KeyboardFeed.h), and
    /// joypads are read whatever window is active.
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) final;

    /// DIERR_INVALIDPARAM before SetDataFormat; DI_NOEFFECT when already
    /// acquired; otherwise whatever the backend's preparation answers (DI_OK
    /// on success, DIERR_INPUTLOST for a device that is away).
    HRESULT Acquire() final;
    /// DI_NOEFFECT when not acquired, DI_OK otherwise.
    HRESULT Unacquire() final;

    /// Copies the present state into data. DIERR_INVALIDPARAM for null data
    /// or, once the format is set, a size other than its state size;
    /// DIERR_NOTACQUIRED before SetDataFormat or while not acquired (data
    /// untouched); DIERR_INPUTLOST when the device went away (data gets the
    /// backend's state of nothing pressed, and the device is no longer acquired).
    HRESULT GetDeviceState(DWORD size, void* data) final;

    /// Refreshes the device's state. The backend answers first for a device
    /// that went away (DIERR_INPUTLOST, see the backend); otherwise
    /// DIERR_NOTACQUIRED while not acquired, and then DI_OK for a device that
    /// needs polling or DI_NOEFFECT for one that does not.
    HRESULT Poll() final;

    /// The backend's LabelOfButton, whatever the device's state.
    const char* ButtonLabel(DWORD button) final { return LabelOfButton(button); }

    bool FormatSet() const { return format_set_; }
    bool Acquired() const { return acquired_; }
    /// The state size of the device's one format.
    DWORD DataSize() const { return data_size_; }
    /// The window and DISCL_ flags of the latest successful SetCooperativeLevel
    /// (null and 0 before).
    HWND CooperativeWindow() const { return cooperative_window_; }
    DWORD CooperativeFlags() const { return cooperative_flags_; }

protected:
    /// data_size: the size of the device's state (the size of its one format).
    DeviceBase(IDirectInput8A& owner, DWORD data_size);
    virtual ~DeviceBase();

    // --- What a backend supplies ---------------------------------------------

    /// Fills type, flags and counts into caps (already cleared, dwSize set).
    virtual void FillCapabilities(DIDEVCAPS& caps) const = 0;
    /// Object number `index` in enumeration order into object (already
    /// cleared, dwSize set); false past the last one. None by default.
    virtual bool DescribeObject(std::size_t index, DIDEVICEOBJECTINSTANCEA& object) const;
    /// Whether the device takes DIPROP_RANGE and DIPROP_AXISMODE at all.
    virtual bool HasAxisProperties() const { return true; }
    /// The number of axes a range can be set for (numbered as DIJOYSTATE's).
    virtual DWORD AxisCount() const { return 0; }
    /// Axis `axis` (below AxisCount) reports in `range` from now on.
    virtual void SetAxisRange(DWORD axis, AxisRange range);
    /// DIPROPAXISMODE_ABS or _REL: DI_OK when taken, DIERR_UNSUPPORTED when not.
    /// Absolute axes only, by default.
    virtual HRESULT SetAxisMode(DWORD mode);
    /// Called by Acquire before the device becomes acquired; a failure keeps
    /// it unacquired.
    virtual HRESULT PrepareAcquire() { return DI_OK; }
    /// Checks that the device is still there, before a Poll (`reading`
    /// false) or a read (`reading` true): DI_OK when it is; otherwise what
    /// Poll answers, and for a read anything but DI_OK means lost. A backend
    /// refreshes its source here and drops the acquisition of a lost device.
    virtual HRESULT CheckDevice(bool reading);
    /// What Poll answers for an acquired device that is there: DI_OK when
    /// polling does something, DI_NOEFFECT when it does not (the default).
    virtual HRESULT PollAnswer() { return DI_NOEFFECT; }
    /// Copies the state of an acquired device that is there (DataSize bytes).
    virtual void ReadState(void* data) = 0;
    /// Copies the state of a device that went away: nothing pressed.
    virtual void ReadLostState(void* data);
    /// The printed name of a button (see IDirectInputDevice8A); none by default.
    virtual const char* LabelOfButton(DWORD) const { return nullptr; }

    /// The device went away: it stays unacquired until acquired again.
    void DropAcquisition() { acquired_ = false; }

private:
    HRESULT SetRangeProperty(const DIPROPHEADER& header);

    IDirectInput8A& owner_;
    ULONG references_ = 1;
    DWORD data_size_;
    bool format_set_ = false;
    bool acquired_ = false;
    HWND cooperative_window_ = nullptr;
    DWORD cooperative_flags_ = 0;
};

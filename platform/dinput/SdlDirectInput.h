// The input system object of the SDL backend: offers SDL's attached
// joysticks that the game sees, and creates their devices and the
// keyboard's, numbering every pad as the game's runtime shows it
// (GameRuntime.h, PadPresentation.h). Each live object keeps SDL's joystick
// subsystem started.
//
// The runtime is looked up when the object is created (ahead, on the
// joypads' thread, when StartAhead began it). Wine's version takes a Wine
// start to ask: it is asked ahead as well, and waited for (at most
// kWineVersionWaitMs) only when a pad's numbers depend on it; otherwise the
// answer is taken when it is there, and kept for the process.
#pragma once

#include <utility>

#include "platform/dinput/GameRuntime.h"
#include "platform/dinput/IDirectInput8A.h"
#include "platform/dinput/PadRuntimeReport.h"
#include "platform/dinput/SdlJoystickDevice.h"

/// The longest wait for `wine --version` when a pad's numbers depend on it.
inline constexpr int kWineVersionWaitMs = 3000;

class SdlDirectInput final : public IDirectInput8A, private PadPresenter {
public:
    /// Starts SDL's joystick subsystem, looks up the runtime of the current
    /// directory (GameRuntime.h) with the choice of SetRuntimeChoice applied
    /// and returns a new object with one reference; DIERR_NOTINITIALIZED
    /// when SDL cannot start it, DIERR_OUTOFMEMORY. *object is null on failure.
    static HRESULT Create(IDirectInput8A** object);

    /// The choice the next Create applies.
    static void SetRuntimeChoice(RuntimeChoice choice);
    /// The report of the latest object created (its runtime, and the pads
    /// its latest enumeration hid); false before any.
    static bool LastReport(PadRuntimeReport& report);

    /// Begins the slow part of the next Create, the start of SDL's joystick
    /// subsystem and the reading of the Wine prefix, on a thread of its own
    /// (SdlJoystickSubsystem::StartAhead) and returns at once; Create waits
    /// for it. Nothing while objects exist or such a start is under way.
    /// The current directory must stay as it is until Create.
    static void StartAhead();

    SdlDirectInput(const SdlDirectInput&) = delete;
    SdlDirectInput& operator=(const SdlDirectInput&) = delete;

    ULONG AddRef() override;
    /// Destroyed with the last reference (every device holds one); the last
    /// object of the process stops SDL's joystick subsystem.
    ULONG Release() override;

    /// GUID_SysKeyboard, or an instance GUID offered by EnumDevices.
    /// DIERR_INVALIDPARAM for a null device pointer, DIERR_NOAGGREGATION,
    /// DIERR_DEVICENOTREG for another GUID or a pad no longer attached,
    /// DIERR_OUTOFMEMORY. *device is null on failure.
    HRESULT CreateDevice(REFGUID guid, IDirectInputDevice8A** device, void* outer) override;

    /// DI8DEVCLASS_GAMECTRL: the attached joysticks the game sees (at most
    /// 64; the others are named in LastReport) in the order Wine's
    /// DirectInput offers them (WinePadOrder.h): by vendor and product id as
    /// the game sees them, a plain pad before a gamepad of the same ids, then
    /// by SDL's product version and GUID, else in SDL's order. Each has an
    /// instance GUID that names that attachment of the pad.
    /// Every device offered is attached, so the flags change nothing. Pads
    /// plugged in or out during the callbacks are not offered / are skipped.
    /// The keyboard is created by GUID_SysKeyboard and never enumerated.
    /// DIERR_INVALIDPARAM for a null callback or another class.
    HRESULT EnumDevices(DWORD device_class, LPDIENUMDEVICESCALLBACKA callback, void* context,
                        DWORD flags) override;

private:
    explicit SdlDirectInput(GameRuntime runtime) : runtime_(std::move(runtime)) {}
    ~SdlDirectInput();

    /// How the game sees `pad`; asks for Wine's version first when the
    /// answer depends on it.
    PadPresentation Present(const PadFacts& pad) override;
    /// Offers the attached pads that the game sees; notes the others.
    BOOL OfferJoysticks(LPDIENUMDEVICESCALLBACKA callback, void* context);

    ULONG references_ = 1;
    /// The runtime, found when the object is created: a new set-up finds it
    /// anew. Only its Wine version may be filled in later.
    GameRuntime runtime_;
};

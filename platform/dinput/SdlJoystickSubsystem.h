// SDL's joystick subsystem as the backend uses it: started with the first
// input object and stopped with the last, joystick states refreshed on demand
// instead of by an event loop, and of SDL's joystick events only the two that
// say a pad was plugged in or pulled out kept in SDL's queue, for
// TakeDeviceChanges.
#pragma once

class SdlJoystickSubsystem {
public:
    /// Starts the joystick subsystem (no video) on the first call; later calls
    /// only count. False when SDL cannot start it (nothing is counted then).
    static bool Start();
    /// Stops the subsystem when every Start has been matched by a Stop.
    static void Stop();

    /// Updates SDL's joystick states and its list of attached pads now, as
    /// an event loop would.
    static void Refresh();

    /// Refreshes SDL (so that its drivers look for pads plugged in or pulled
    /// out) and takes SDL's device-added and device-removed events out of its
    /// queue. True when there was at least one since the previous call, or
    /// since the subsystem was started (earlier ones are dropped at the start:
    /// the pads attached then are what the first enumeration offers). False
    /// while the subsystem is not started.
    static bool TakeDeviceChanges();
};

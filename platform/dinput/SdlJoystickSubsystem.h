// SDL's joystick subsystem as the backend uses it: started with the first
// input object and stopped with the last, events left out of SDL's queue,
// and joystick states refreshed on demand instead of by an event loop.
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
};

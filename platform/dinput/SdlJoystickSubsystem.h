// SDL's joystick subsystem as the backend uses it: started with the first
// input object and stopped with the last, joystick states refreshed on demand
// instead of by an event loop, and of SDL's joystick events only the two that
// say a pad was plugged in or pulled out kept in SDL's queue, for
// TakeDeviceChanges.
//
// Polling rounds: a caller polls every pad once per round (one timer tick),
// and one SDL update serves the whole round. A pad's Poll starts a new round
// (and refreshes SDL) only when this pad has already polled in the current
// round, so the first Poll of each pad in a round shares one refresh, and no
// pad ever reads a state older than its own previous Poll: the round it joins
// began after that Poll. A pad that skipped whole rounds (polled on its own,
// out of step with the others) refreshes for itself without starting a round.
// Refreshes made for other reasons (Refresh: acquisition, enumeration, a
// device-change check) only make the state newer and do not start a round,
// so a press made after them is still seen by every pad at the next round.
#pragma once

#include <cstdint>

class SdlJoystickSubsystem {
public:
    /// Starts the joystick subsystem (no video) on the first call; later calls
    /// only count. False when SDL cannot start it (nothing is counted then).
    static bool Start();
    /// Stops the subsystem when every Start has been matched by a Stop.
    static void Stop();

    /// Updates SDL's joystick states and its list of attached pads now, as
    /// an event loop would. Does not start a polling round.
    static void Refresh();

    /// The current polling round; a pad keeps the round it last polled in
    /// and hands it to RefreshForRound.
    static std::uint64_t Round();
    /// The rule of the file comment. `last_round` is the round the pad last
    /// polled in: the current one refreshes SDL and starts the next round,
    /// the one before shares the current round's refresh, an older one
    /// refreshes SDL within the current round. Returns the round the pad
    /// polls in now.
    static std::uint64_t RefreshForRound(std::uint64_t last_round);

    /// Refreshes SDL (so that its drivers look for pads plugged in or pulled
    /// out) and takes SDL's device-added and device-removed events out of its
    /// queue. True when there was at least one since the previous call, or
    /// since the subsystem was started (earlier ones are dropped at the start:
    /// the pads attached then are what the first enumeration offers). False
    /// while the subsystem is not started.
    static bool TakeDeviceChanges();
};

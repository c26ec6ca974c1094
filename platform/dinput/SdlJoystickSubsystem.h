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
//
// The first start may be begun ahead on a thread of its own (StartAhead), so
// that a program builds its window meanwhile: SDL's start, with its mapping
// database of game controllers, is among the slower steps of a program's start.
#pragma once

#include <cstdint>
#include <functional>

class SdlJoystickSubsystem {
public:
    /// Starts the joystick subsystem (no video) on the first call; later calls
    /// only count. False when SDL cannot start it (nothing is counted then).
    /// A start begun by StartAhead is waited for and counted as this one; when
    /// it failed, this call tries again.
    static bool Start();

    /// Begins the work of the first Start on a thread of its own and returns
    /// at once; `also` runs on that thread after it (work the first Start's
    /// caller needs, so that it is ready when Start returns; it must touch
    /// nothing that the calling thread uses meanwhile). Only one thread then
    /// calls into SDL's joystick subsystem: the caller must not call into SDL
    /// until Start has returned. False, and `also` is not run, while the
    /// subsystem is started, while a start begun ahead is waiting for its
    /// Start, or when no thread can be made. A start begun ahead and never
    /// taken by a Start is waited for and undone when the process ends.
    static bool StartAhead(std::function<void()> also);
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

// The first joypad watched while the window is open, as a state machine: the
// set of attached joypads changing under the window (a change during a
// capture waits for its end, unless the capture's own pad went away), and
// the live view of the joypad page, which lights every function whose
// button is held and names the held buttons. The window asks it what to do
// and shows the answer; this knows nothing of widgets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "document/HeldButtons.h"

namespace sorvane::document {

template <std::size_t Functions>
class PadWatch {
public:
    /// What the window does about the attached joypads at one look.
    enum class Plug {
        kNothing,          // nothing changed, or the change waits for the capture's end
        kSetUp,            // set the input up again and show the new joypads
        kEndCaptureSetUp,  // the capture's pad is gone: end it, then set up again
    };

    /// One look: `changed` says whether the set of joypads changed since the
    /// last look, `capturing` whether a capture runs, `capturePadKept`
    /// whether its first pad is still there (asked only for a change during
    /// a capture).
    template <class PadKept>
    Plug Look(bool changed, bool capturing, const PadKept& capturePadKept) {
        if (capturing) {
            if (!changed) return Plug::kNothing;
            if (capturePadKept()) {
                pending_ = true;
                return Plug::kNothing;
            }
            pending_ = false;
            return Plug::kEndCaptureSetUp;
        }
        if (!changed && !pending_) return Plug::kNothing;
        pending_ = false;
        return Plug::kSetUp;
    }

    /// Whether the live view may poll: the joypad page in front of the
    /// active window, no capture, a usable joypad.
    static constexpr bool LiveMayRun(bool pageInFront, bool activeWindow, bool capturing,
                                     bool usablePad) {
        return pageInFront && activeWindow && !capturing && usablePad;
    }

    /// What the live view must change to show `held`, given the button each
    /// function's list selects (-1: none, which lights nothing).
    struct Changes {
        std::array<bool, Functions> flip{};  // the function's box changes its look
        bool caption = false;                // the held buttons' caption changes
    };

    /// Takes `held` as shown and says what differs from what was shown before.
    Changes Show(HeldButtons held, const std::array<std::int32_t, Functions>& selected) {
        Changes changes;
        for (std::size_t f = 0; f < Functions; ++f) {
            const bool lit = IsHeld(held, selected[f]);
            changes.flip[f] = lit != lit_[f];
            lit_[f] = lit;
        }
        changes.caption = held != shownHeld_;
        shownHeld_ = held;
        return changes;
    }

    bool Lit(std::size_t function) const { return lit_[function]; }
    HeldButtons ShownHeld() const { return shownHeld_; }
    /// A change of joypads noticed during a capture, taken over after it.
    bool Pending() const { return pending_; }

private:
    bool pending_ = false;
    std::array<bool, Functions> lit_{};
    HeldButtons shownHeld_ = 0;
};

}  // namespace sorvane::document

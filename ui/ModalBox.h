// The one answer to "is a box open": a message box or the About box waits for
// the user's answer (a real one runs its own event loop, in which the
// window's timers would go on ticking). Timers that would change what the
// box asks about wait until it has closed.
#pragma once

namespace sorvane::ui {

/// True while a message box (also one answered through the layer's hook),
/// any modal window or the About box shown modally is open.
bool BoxOpen();

}  // namespace sorvane::ui

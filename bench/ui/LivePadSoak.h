// The live-pad benchmark's soak mode: the real window left to its own timers
// for minutes, on the joypad page with its live view, watching its settings
// file, while a virtual pad's buttons go down and up now and then and
// another program rewrites the file; the process's resident memory and the
// heap in use are sampled throughout, to show whether either grows.
#pragma once

#include <SDL.h>

namespace sorvane::bench {

/// Writes the settings file of the current folder as the game would (whole,
/// through a rename), with `counter` as the screenshot counter. False when it
/// could not be written.
bool WriteSoakSettings(int counter);

/// Runs the soak for `seconds` (after a short warm-up) with Form1 shown and
/// active, its settings file in the current folder (WriteSoakSettings) and
/// `pad` its first joypad. Prints a sample every few seconds and the first,
/// last and largest of each figure with the growth in percent. Returns the
/// process's exit status: 1 when the window is not in that state.
int RunLivePadSoak(int seconds, SDL_Joystick* pad);

}  // namespace sorvane::bench

// The whole program behind main(): the command line, the game folder, the
// log file, then the windows and the event loop.
#pragma once

namespace sorvane::ui {

/// The reverse-DNS name of the desktop entry, metainfo and icon.
inline constexpr const char* kDesktopId = "io.github.sorvane.Config";

/// Runs the tool with the command line `argv` (`argc` entries, the first the
/// program itself) and returns the exit status: 0 after the window has
/// closed, after --help or --version, or when the folder chooser is
/// cancelled; 2 when the command line, the game folder or the log file is
/// unusable (one line on standard error, no window, nothing written). When
/// no window can be opened (no display), the process ends inside this call
/// with kNoDisplayStatus (3; ui/StartGuard.h) after one line on standard
/// error, "sorvane-config: no display: <why>", and nothing written.
/// Creates the one application object itself, so none may exist yet.
int RunProgram(int argc, char** argv);

}  // namespace sorvane::ui

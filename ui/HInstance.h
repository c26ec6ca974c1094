// The program's instance handle, which the input set-up is given alongside
// the main window's handle. There is no module handle outside Windows, so it
// is the address of an object of this program: never null, the same for the
// whole run.
#pragma once

namespace sorvane::ui {

/// The instance handle of the running program.
void* HInstance();

}  // namespace sorvane::ui

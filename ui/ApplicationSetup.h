// What the program sets up on its application object before creating the
// windows: the compiled-in pictures, the translations for the user's
// language, the forms' font as everyone's font, and
// the keyboard feed from the active window to the input layer's keyboard
// device.
#pragma once

class TApplication;

namespace sorvane::ui {

/// Registers the pictures, installs the translations (ui/Language.h), makes
/// the forms' font the application's font,
/// and routes the key presses and releases of the application's active
/// window to the input layer (all keys are released when the application
/// loses the focus).
void PrepareApplication(TApplication& application);

}  // namespace sorvane::ui

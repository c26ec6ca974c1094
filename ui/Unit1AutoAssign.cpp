// Automatic button assignment: the user presses one joypad button per
// function, in the fixed function order, while Timer1 polls the first joypad.
#include "input/JoyButtonState.h"
#include "ui/JoypadFunctions.h"
#include "ui/Unit1.h"

// Joypad 0's record at the current tick and at the previous one. They belong
// to the window module, not to a window instance.
JoyButtonState PadNow;
JoyButtonState PadBefore;

void TForm1::AutoSettingClick(TObject*) {}

void TForm1::Timer1Timer(TObject*) {}

// The joypad page's own reactions: the function boxes' captions for the chosen
// control style, and the report of the attached joypads whenever the page is
// shown.
#include "ui/JoypadFunctions.h"
#include "ui/Unit1.h"

void TForm1::ControlSettingGroupClick(TObject*) {}

void TForm1::JoyPadSheetShow(TObject*) {}

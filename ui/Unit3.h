// A small prompt window that the program creates at start-up and never shows.
#pragma once

#include "platform/vcl/TForm.h"
#include "ui_Unit3.h"

class TForm3 : public TForm, public Ui_TForm3 {
public:
    TForm3();
};

/// The prompt window.
extern TForm3* Form3;

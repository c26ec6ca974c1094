// The About box: product name and version beside a picture, which is the
// alternative one when the main window saw Shift and Ctrl held during the
// last mouse movement over it. Created once at start-up, shown modally from
// the banner, reused for every showing.
#pragma once

#include "platform/vcl/TForm.h"
#include "platform/vcl/TImageList.h"
#include "ui_Unit2.h"

class TAboutDialog : public TForm, public Ui_TAboutDialog {
public:
    TAboutDialog();

    /// Draws the picture anew before every showing: picture 1 of ImageList1
    /// when Form1's AltAboutPicture is set, picture 0 otherwise, on white.
    void FormShow(TObject* Sender);
    /// Closes the box, which ends the modal showing.
    void Button1Click(TObject* Sender);

    /// The two 128 x 128 pictures with masks: 0 usual, 1 alternative.
    TImageList ImageList1;

private:
    void CentreOverMainWindow();
};

/// The About box.
extern TAboutDialog* AboutDialog;

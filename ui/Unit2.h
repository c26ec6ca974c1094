// The About box: product name and version beside a picture, the usual one or
// the alternative one, as the window that opens it says. Created once at
// start-up, shown modally from the main window's banner, reused for every
// showing.
#pragma once

#include "platform/vcl/TForm.h"
#include "platform/vcl/TImageList.h"
#include "ui_Unit2.h"

class TAboutDialog : public TForm, public Ui_TAboutDialog {
public:
    TAboutDialog();

    /// Which picture the next showings draw: the alternative one (true) or
    /// the usual one (false, the start). Set it before ShowModal.
    void SetAlternativePicture(bool alternative) { alternativePicture_ = alternative; }

    /// Draws the picture anew before every showing: picture 1 of ImageList1
    /// after SetAlternativePicture(true), picture 0 otherwise, on white.
    void FormShow(TObject* Sender);
    /// Closes the box, which ends the modal showing.
    void Button1Click(TObject* Sender);

    /// The two 128 x 128 pictures with masks: 0 usual, 1 alternative.
    TImageList ImageList1;

private:
    /// Centres the box over the window that opens it (the active one).
    void CentreOverCaller(TObject* Sender);

    bool alternativePicture_ = false;
};

/// The About box.
extern TAboutDialog* AboutDialog;

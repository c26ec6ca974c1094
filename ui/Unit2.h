// The About box: product name and version beside a picture, the usual one or
// the alternative one, as the window that opens it says. Built when the main
// window's banner first opens it (not at start-up, where it would only delay
// the main window), shown modally, reused for every later showing.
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

/// The About box; null until BuildAboutDialog has built it.
extern TAboutDialog* AboutDialog;

/// AboutDialog, built first when there is none yet, by the application object
/// (Application->CreateForm), which destroys it with the other forms. Null
/// without an application object; an exception of the box's construction
/// propagates, leaving AboutDialog null.
TAboutDialog* BuildAboutDialog();

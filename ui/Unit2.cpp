// The About box; see Unit2.h.
#include "ui/Unit2.h"

#include <QApplication>
#include <QPainter>

#include "platform/vcl/EventBinder.h"
#include "platform/vcl/PictureFile.h"
#include "platform/vcl/TApplication.h"
#include "ui/FormFont.h"

TAboutDialog* AboutDialog = nullptr;

TAboutDialog* BuildAboutDialog() {
    if (AboutDialog == nullptr && Application != nullptr) Application->CreateForm(AboutDialog);
    return AboutDialog;
}

namespace {

void FitToText(QLabel* label) {
    const QRect before = label->geometry();
    label->adjustSize();
    QRect after = label->geometry();
    if (label->alignment() & Qt::AlignRight) after.moveRight(before.right());
    label->setGeometry(after);
}

}  // namespace

TAboutDialog::TAboutDialog() : ImageList1(128, 128) {
    setFont(sorvane::ui::FormFont());
    setupUi(this);
    // A fixed dialog frame with no system menu and no buttons in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(321, 129);
    // Labels that are not of fixed size fit their text; a right-aligned one
    // keeps its right edge, so it grows to the left (the substitute font may
    // be wider than the one the box was laid out with).
    FitToText(Label1);
    FitToText(Label5);
    FitToText(Label2);

    ImageList1.Add(LoadPicture(QStringLiteral(":/images/about0.png")));
    ImageList1.Add(LoadPicture(QStringLiteral(":/images/about1.png")));

    const EventBinder Bind(this);
    Bind(this, &TAboutDialog::CentreOverCaller, &TAboutDialog::FormShow);
    Bind(Button1, &TAboutDialog::Button1Click);
}

void TAboutDialog::FormShow(TObject*) {
    QPixmap& canvas = Image1->Canvas();
    {
        QPainter painter(&canvas);
        painter.fillRect(0, 0, Image1->width(), Image1->height(), Qt::white);
        ImageList1.Draw(painter, 0, 0, alternativePicture_ ? 1 : 0);
    }
    Image1->update();
}

void TAboutDialog::Button1Click(TObject*) { Close(); }

void TAboutDialog::CentreOverCaller(TObject*) {
    const QWidget* caller = QApplication::activeWindow();
    if (caller == nullptr || caller == this) return;
    QRect own = frameGeometry();
    own.moveCenter(caller->frameGeometry().center());
    move(own.topLeft());
}

// Message box: a QMessageBox set up from the flag values, or the test hook.
#include "platform/vcl/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <utility>
#include <vector>

#include "platform/vcl/HookSlot.h"

namespace {

// Boxes not yet answered; a handler run inside one box's loop may open another.
int& OpenBoxes() {
    static int open = 0;
    return open;
}

class OpenBox {
public:
    OpenBox() { ++OpenBoxes(); }
    ~OpenBox() { --OpenBoxes(); }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;
};

// A box without a Cancel button (Yes/No) cannot be dismissed: QMessageBox would
// otherwise let Esc and the close box answer No.
class Box : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool dismissible = true;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!dismissible && event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (!dismissible) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

QMessageBox::Icon IconOf(int flags) {
    switch (flags & 0xF0) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONWARNING:
            return QMessageBox::Warning;
        default:
            return QMessageBox::NoIcon;
    }
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
    // As on a Japanese desktop, '&' marking the mnemonic; the source text of
    // the translation into the window's language.
    const char* text;
};

// OK is a button no form asks for by flag; its answer is the platform's IDOK.
constexpr int kAnswerOk = 1;

constexpr ButtonSpec kOk{QMessageBox::Ok, kAnswerOk, QT_TRANSLATE_NOOP("MessageBox", "OK")};
constexpr ButtonSpec kCancel{QMessageBox::Cancel, IDCANCEL,
                             QT_TRANSLATE_NOOP("MessageBox", "キャンセル")};
constexpr ButtonSpec kYes{QMessageBox::Yes, IDYES, QT_TRANSLATE_NOOP("MessageBox", "はい(&Y)")};
constexpr ButtonSpec kNo{QMessageBox::No, IDNO, QT_TRANSLATE_NOOP("MessageBox", "いいえ(&N)")};

}  // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    return vcl_detail::ExchangeHook(std::move(hook));
}

bool MessageBoxOpen() { return OpenBoxes() > 0; }

int MessageBox(const QString& text, const QString& caption, int flags) {
    const OpenBox open;
    if (const MessageBoxHook& hook = vcl_detail::HookSlot<MessageBoxHook>()) {
        const MessageBoxHook call = hook;
        return call(text, caption, flags);
    }

    std::vector<ButtonSpec> buttons;
    switch (flags & 0x0F) {
        case MB_YESNOCANCEL:
            buttons = {kYes, kNo, kCancel};
            break;
        case MB_YESNO:
            buttons = {kYes, kNo};
            break;
        default:
            buttons = {kOk};
            break;
    }

    Box box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(IconOf(flags));
    QMessageBox::StandardButtons standard;
    for (const ButtonSpec& spec : buttons) standard |= spec.button;
    box.setStandardButtons(standard);
    for (const ButtonSpec& spec : buttons)
        box.button(spec.button)->setText(QCoreApplication::translate("MessageBox", spec.text));
    box.setDefaultButton(buttons.front().button);

    bool hasCancel = false;
    for (const ButtonSpec& spec : buttons) hasCancel = hasCancel || spec.answer == IDCANCEL;
    if (hasCancel) {
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (buttons.size() == 1) {
        box.setEscapeButton(buttons.front().button);
    } else {
        box.dismissible = false;
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    }

    box.exec();
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const ButtonSpec& spec : buttons) {
        if (spec.button == clicked) return spec.answer;
    }
    // Only reachable when the box was closed some other way (the application quitting):
    // answer what changes nothing.
    return hasCancel ? IDCANCEL : buttons.back().answer;
}

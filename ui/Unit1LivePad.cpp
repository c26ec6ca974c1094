// The first joypad, live on the joypad page: while the page shows in the
// active window, every 50 ms the window reads joypad 0 as the capture does and
// lights the caption of each function box whose list selects a held button
// (bold, in the palette's highlight colour); the group's caption names the
// held buttons, also those no list selects, so that a player can find the
// number of any button. Nothing here touches the settings, Modified, the file
// or the pane.
//
// The poll runs only while it cannot get in anyone's way: it stops on another
// page, in an inactive window (the player went back to the game), during a
// capture (which has its prompts and reads the pad itself), while a message
// box or the About box waits for an answer, and without a usable joypad. When
// it stops, every box looks exactly as before.
#include <QEvent>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

#include "platform/vcl/EventBinder.h"
#include "ui/JoypadFunctions.h"
#include "ui/LiveTitle.h"
#include "ui/ModalBox.h"
#include "ui/Unit1.h"

using sorvane::ui::kJoypadFunctionCount;
using sorvane::ui::kJoypadFunctions;
using sorvane::ui::LiveTitle;

namespace {

// The texts of the group caption while buttons are held; source texts of the
// window's translation. With nothing held the group shows its own caption.
// %1: the held buttons, joined by kHeldSeparator.
constexpr const char* kGroupCaptionHeld = QT_TRANSLATE_NOOP("TForm1", "ボタンの機能設定　（%1）");
constexpr const char* kHeldSeparator = QT_TRANSLATE_NOOP("TForm1", "・");

QString Text(const char* source) { return QCoreApplication::translate("TForm1", source); }

constexpr int kLivePadInterval = 50;  // the capture's rate: no press a player makes is missed
constexpr int kMaskButtons = 32;

// `name` names a button as the lists do; a null string (the group's own
// caption) when nothing is held.
QString GroupCaption(std::uint32_t held, const std::function<QString(int)>& name) {
    if (held == 0) return QString();
    QStringList buttons;
    for (int button = 0; button < kMaskButtons; ++button) {
        if (sorvane::document::IsHeld(held, button)) buttons << name(button);
    }
    return Text(kGroupCaptionHeld).arg(buttons.join(Text(kHeldSeparator)));
}

// Tells the window when it gains or loses the activation, or is shown or hidden.
class WindowStateWatch final : public QObject {
public:
    WindowStateWatch(QWidget* window, std::function<void()> changed)
        : QObject(window), changed_(std::move(changed)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ActivationChange:
            case QEvent::Show:
            case QEvent::Hide:
                changed_();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> changed_;
};

}  // namespace

void TForm1::WatchLivePad() {
    LivePadTimer = new TTimer(this);
    LivePadTimer->SetInterval(kLivePadInterval);
    const EventBinder Bind(this);
    Bind(LivePadTimer, &TForm1::LivePadTimerTimer);
    // The titles are painted, not set: a change repaints the title alone,
    // not the lists under it.
    heldTitle = new LiveTitle(GroupBox7);
    for (std::size_t f = 0; f < kJoypadFunctions.size(); ++f)
        functionTitles[f] = new LiveTitle(this->*kJoypadFunctions[f].box);
    livePadWatch = new WindowStateWatch(this, [this] { UpdateLivePad(); });
    connect(PageControl1, &QTabWidget::currentChanged, livePadWatch, [this] { UpdateLivePad(); });
    UpdateLivePad();
}

bool TForm1::LivePadMayRun() {
    return PadWatch_t::LiveMayRun(PageControl1->ActivePage() == JoyPadSheet, isActiveWindow(),
                                  Capture.Running(), JoypadCount > 0);
}

void TForm1::UpdateLivePad() {
    const bool run = LivePadMayRun();
    if (!run) ShowHeldButtons(0);
    // Enabling a running timer would restart its interval.
    if (LivePadTimer->Enabled() != run) LivePadTimer->SetEnabled(run);
}

void TForm1::LivePadTimerTimer(TObject*) {
    if (!LivePadMayRun()) {
        UpdateLivePad();
        return;
    }
    // The box asks about what the window shows; it goes on once answered.
    if (sorvane::ui::BoxOpen()) {
        ShowHeldButtons(0);
        return;
    }
    // The capture's own reads; its masks stay as the last capture left them.
    ShowHeldButtons(ReadFirstPad());
}

void TForm1::ShowHeldButtons(std::uint32_t held) {
    std::array<std::int32_t, kJoypadFunctionCount> selected{};
    for (std::size_t f = 0; f < kJoypadFunctions.size(); ++f)
        selected[f] = (this->*kJoypadFunctions[f].list)->ItemIndex();
    const auto changes = Watch.Show(held, selected);
    for (std::size_t f = 0; f < kJoypadFunctions.size(); ++f) {
        if (changes.flip[f]) functionTitles[f]->Show(QString(), Watch.Lit(f));
    }
    if (!changes.caption) return;
    heldTitle->Show(GroupCaption(held, [this](int button) { return ButtonText(button); }), false);
}

QString TForm1::LivePadCaption() const { return heldTitle->Caption(); }

bool TForm1::LivePadLit(std::size_t function) const { return functionTitles[function]->Lit(); }

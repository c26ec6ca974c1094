// Application object: the Qt application with an exception guard around
// every event dispatch, the forms in creation order, and the keyboard feed.
#include "platform/vcl/TApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSessionManager>
#include <algorithm>
#include <exception>
#include <new>

#include "platform/vcl/Guard.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/ScanCode.h"
#include "platform/vcl/TForm.h"

TApplication* Application = nullptr;

class TApplication::GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            if (Application) Application->FilterEvent(receiver, event);
            return QApplication::notify(receiver, event);
        } catch (...) {
            TApplication::HandleException();
            return false;
        }
    }
};

TApplication::TApplication(int& argc, char** argv)
    : app_(std::make_unique<GuardedApplication>(argc, argv)) {
    // The main form's closing ends the loop; hidden forms and message boxes play no part.
    QApplication::setQuitOnLastWindowClosed(false);
    // Before the desktop session ends (X11 session management), the forms are asked as for a
    // close. Qt wants this handled inside the signal, and asking the user needs the session
    // manager's leave; without it (a mere checkpoint, or a manager in a hurry) nothing is asked.
    QObject::connect(
        app_.get(), &QGuiApplication::commitDataRequest, app_.get(),
        [this](QSessionManager& manager) {
            if (manager.allowsInteraction() && !QueryEndSession()) manager.cancel();
        },
        Qt::DirectConnection);
    Application = this;
}

TApplication::~TApplication() {
    for (auto form = forms_.rbegin(); form != forms_.rend(); ++form) {
        // A form someone else already deleted is gone from the QPointer.
        if (QWidget* widget = form->form.data()) form->destroy(widget);
    }
    forms_.clear();
    mainForm_.clear();
    if (Application == this) Application = nullptr;
    app_.reset();
}

void TApplication::AddForm(QWidget* form, void (*destroy)(QWidget*)) {
    std::erase_if(forms_, [](const Form& entry) { return entry.form.isNull(); });
    forms_.push_back(Form{QPointer<QWidget>(form), destroy});
    if (mainForm_.isNull()) {
        mainForm_ = form;
        terminated_ = false;
    }
}

void TApplication::Run() {
    QWidget* main = MainForm();
    if (!main || terminated_) return;
    main->show();
    if (!terminated_) QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::quit();
}

namespace {

// The error box never stands empty: the user learns at least that something
// failed, and what the failure itself says, where it says anything.
const char kOutOfMemory[] = QT_TRANSLATE_NOOP("TApplication", "メモリが不足しています。");
const char kUnexpected[] = QT_TRANSLATE_NOOP("TApplication", "予期しないエラーが発生しました。");

QString Unexpected(const QString& detail) {
    QString text = QCoreApplication::translate("TApplication", kUnexpected);
    if (!detail.isEmpty()) text += QLatin1Char('\n') + detail;
    return text;
}

// The text for the exception being handled; nothing it does may throw, as
// memory may be what ran out.
QString MessageOfCurrentException() {
    const std::exception_ptr current = std::current_exception();
    if (!current) return Unexpected({});
    try {
        std::rethrow_exception(current);
    } catch (const Exception& exception) {
        if (!exception.Message().isEmpty()) return exception.Message();
        return Unexpected({});
    } catch (const std::bad_alloc&) {
        return QCoreApplication::translate("TApplication", kOutOfMemory);
    } catch (const std::exception& exception) {
        return Unexpected(QString::fromUtf8(exception.what()));
    } catch (...) {
        return Unexpected({});
    }
}

}  // namespace

void TApplication::HandleException() {
    try {
        const QString message = MessageOfCurrentException();
        MessageBox(message, QCoreApplication::applicationName(), MB_ICONERROR | MB_OK);
    } catch (...) {
        // Building the text or the error box itself failed (no memory left, a
        // throwing hook); nothing better is left to do.
    }
}

void TApplication::SetKeyHandler(std::function<void(std::uint8_t, bool)> onKey,
                                 std::function<void()> onReleaseAll) {
    onKey_ = std::move(onKey);
    onReleaseAll_ = std::move(onReleaseAll);
}

void TApplication::FilterEvent(QObject* receiver, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (event->spontaneous()) sessionEndAgreed_.clear();
            return;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            if (event->type() == QEvent::KeyPress && event->spontaneous())
                sessionEndAgreed_.clear();
            // Only the key events the window system delivers to a widget of the active
            // window; widgets that pass events on resend them non-spontaneously.
            if (!onKey_ || !event->spontaneous() || !receiver->isWidgetType()) return;
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->isAutoRepeat()) return;
            QWidget* active = QApplication::activeWindow();
            if (!active || static_cast<QWidget*>(receiver)->window() != active) return;
            const std::uint8_t code =
                ScanCodeOf(key->key(), key->modifiers(), key->nativeScanCode());
            if (code != 0) Guarded(onKey_, code, event->type() == QEvent::KeyPress);
            return;
        }
        case QEvent::ApplicationDeactivate:
            ReleaseAllKeys();
            return;
        case QEvent::ApplicationStateChange:
            if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() !=
                Qt::ApplicationActive) {
                ReleaseAllKeys();
            }
            return;
        default:
            return;
    }
}

void TApplication::ReleaseAllKeys() { Guarded(onReleaseAll_); }

bool TApplication::QueryEndSession() {
    sessionEndAgreed_.clear();
    std::vector<QPointer<QWidget>> agreed;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<TForm*>(widget);
        if (form == nullptr || !form->isVisible()) continue;
        bool canClose = true;
        // A query that failed has not agreed, as for a close.
        if (!Guarded(form->OnCloseQuery, form, canClose) || !canClose) return false;
        agreed.emplace_back(form);
    }
    // The session manager ends the application by closing its windows, which would ask a
    // second time what the user has just answered.
    sessionEndAgreed_ = std::move(agreed);
    return true;
}

bool TApplication::SessionEndAgreed(const QWidget* form) const {
    return std::any_of(sessionEndAgreed_.begin(), sessionEndAgreed_.end(),
                       [form](const QPointer<QWidget>& agreed) { return agreed.data() == form; });
}

// Form: close query on every close, show handler, modal showing with a hook.
#include "platform/vcl/TForm.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QShowEvent>
#include <utility>

#include "platform/vcl/Guard.h"
#include "platform/vcl/HookSlot.h"
#include "platform/vcl/ModalHook.h"
#include "platform/vcl/TApplication.h"

ShowModalHook SetShowModalHook(ShowModalHook hook) {
    return vcl_detail::ExchangeHook(std::move(hook));
}

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) { setMouseTracking(true); }

TForm::~TForm() {
    if (modalLoop_) modalLoop_->exit();
}

void TForm::Close() { close(); }

int TForm::ShowModal() {
    if (modal_) return mrNone;
    modal_ = true;
    if (const ShowModalHook& hook = vcl_detail::HookSlot<ShowModalHook>()) {
        Guarded(OnShow, this);
        const ShowModalHook call = hook;
        int answer = mrNone;
        try {
            answer = call(*this);
        } catch (...) {
            modal_ = false;
            throw;
        }
        modal_ = false;
        return answer;
    }

    const Qt::WindowModality previous = windowModality();
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    modalLoop_ = &loop;
    show();
    if (isVisible()) loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
    modal_ = false;
    setWindowModality(previous);
    return mrCancel;
}

void* TForm::Handle() { return reinterpret_cast<void*>(winId()); }

void TForm::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system (restoring a minimised window).
    if (!event->spontaneous()) Guarded(OnShow, this);
    QWidget::showEvent(event);
}

void TForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (modalLoop_ && !event->spontaneous()) modalLoop_->exit();
}

void TForm::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    // A close query that failed has not agreed: the form stays open, as its unsaved
    // state may be what the query was protecting. The end of the desktop session has
    // been agreed already, by the same query.
    const bool agreed = Application && Application->SessionEndAgreed(this);
    if (!agreed && !Guarded(OnCloseQuery, this, canClose)) canClose = false;
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    if (Application && Application->MainForm() == this) Application->Terminate();
}

void TForm::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A move forwarded from a child that ignored it is not over the bare surface.
    if (childAt(at) == nullptr) {
        Guarded(OnMouseMove, this, TShiftState::From(event->modifiers()), at.x(), at.y());
    }
    QWidget::mouseMoveEvent(event);
}

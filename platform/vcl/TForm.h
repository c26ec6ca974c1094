// A top-level window with the handlers the forms are written with: showing,
// the close query and mouse movements over its bare surface; shown normally
// or modally.
#pragma once

#include <QString>
#include <QWidget>

#include "platform/vcl/TEvents.h"

class QEventLoop;

// Modal results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

class TForm : public QWidget {
    Q_OBJECT

public:
    /// A hidden window (a top-level window whatever `parent` is).
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    /// Runs each time the form is shown, before it becomes visible; also for a modal showing
    /// through the hook (before the hook is called).
    TNotifyEvent OnShow;

    /// Asked on every close (Close(), the close box, the window manager) and before the desktop
    /// session ends (TApplication::QueryEndSession): CanClose is true on entry; setting it to
    /// false keeps the form open. Once the end of the session was agreed, closes do not ask.
    TCloseQueryEvent OnCloseQuery;

    /// Mouse movements over the form where no child control covers it (no button needed).
    TMouseMoveEvent OnMouseMove;

    /// Asks the form to close, exactly as the close box does.
    void Close();

    /// Shows the form modally and returns once it has closed: mrCancel after a real showing.
    /// With a modal hook installed, runs OnShow and then the hook instead, and returns the
    /// hook's answer. Calling it on a form that is already shown modally returns mrNone.
    int ShowModal();

    /// True while the form is shown modally (real showing or through the hook).
    bool IsModal() const { return modal_; }

    QString Caption() const { return windowTitle(); }

    /// The native window handle, for the input layer; creates the native window if needed.
    void* Handle();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool modal_ = false;
    QEventLoop* modalLoop_ = nullptr;
};

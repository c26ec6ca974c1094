// One page of a TPageControl, with a handler for each time it becomes
// visible and one for mouse movements over its bare surface.
#pragma once

#include <QWidget>

#include "platform/vcl/TEvents.h"

class TTabSheet : public QWidget {
    Q_OBJECT

public:
    explicit TTabSheet(QWidget* parent = nullptr);

    /// Runs each time the page becomes visible: when its tab is selected and when the
    /// window first shows it (not when the window is merely restored from minimised).
    TNotifyEvent OnShow;

    /// Mouse movements over the page where no child control covers it (no button needed).
    TMouseMoveEvent OnMouseMove;

protected:
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// Tab sheet: show handler and mouse movements over the bare page.
#include "platform/vcl/TTabSheet.h"

#include <QMouseEvent>
#include <QShowEvent>

#include "platform/vcl/Guard.h"

TTabSheet::TTabSheet(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void TTabSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system (restoring a minimised
    // window); the page did not change then.
    if (!event->spontaneous()) Guarded(OnShow, this);
}

void TTabSheet::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A move forwarded from a child that ignored it is not over the bare page.
    if (childAt(at) == nullptr) {
        Guarded(OnMouseMove, this, TShiftState::From(event->modifiers()), at.x(), at.y());
    }
    QWidget::mouseMoveEvent(event);
}

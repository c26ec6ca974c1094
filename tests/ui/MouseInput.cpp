// Mouse input for the window tests.
#include "tests/ui/MouseInput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "ui/Unit1.h"

namespace sorvane::ui::test {

void MoveOver(QWidget* widget, QPointF at, Qt::KeyboardModifiers modifiers) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     modifiers);
    QApplication::sendEvent(widget, &move);
}

void MoveOver(QWidget* widget, Qt::KeyboardModifiers modifiers) {
    MoveOver(widget, QPointF(10, 10), modifiers);
}

void ClickBanner(Qt::KeyboardModifiers modifiers) {
    const QPointF at(10, 10);
    const QPointF global = Form1->Image1->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    QApplication::sendEvent(Form1->Image1, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        modifiers);
    QApplication::sendEvent(Form1->Image1, &release);
}

}  // namespace sorvane::ui::test

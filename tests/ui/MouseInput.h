// Mouse input the window tests send straight to a widget, as the pointer
// would: a movement with keys held, and a click on the banner.
#pragma once

#include <QPointF>
#include <Qt>

class QWidget;

namespace sorvane::ui::test {

/// A movement to `at`, a point of `widget` that no child covers, with
/// `modifiers` held.
void MoveOver(QWidget* widget, QPointF at, Qt::KeyboardModifiers modifiers);

/// A movement to the point (10, 10) of `widget`.
void MoveOver(QWidget* widget, Qt::KeyboardModifiers modifiers);

/// Press and release on the banner where the pointer already is: no
/// movement. The window must have been started.
void ClickBanner(Qt::KeyboardModifiers modifiers);

}  // namespace sorvane::ui::test

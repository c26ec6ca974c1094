// Handler types of the window layer: each handler receives the object that
// sent the event, like the handlers the forms are written with.
#pragma once

#include <QObject>
#include <functional>

#include "platform/vcl/TShiftState.h"

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

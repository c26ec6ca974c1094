// A horizontal slider whose change handler runs on every change of position,
// made by the user or by the program.
#pragma once

#include <QSlider>

#include "platform/vcl/TEvents.h"

class TTrackBar : public QSlider {
    Q_OBJECT

public:
    explicit TTrackBar(QWidget* parent = nullptr);

    int Position() const { return value(); }

    /// Clamps `position` to the range; OnChange runs only when the position changes.
    void SetPosition(int position) { setValue(position); }

    /// Runs at each change of position (dragging, keys, wheel or the program).
    TNotifyEvent OnChange;
};

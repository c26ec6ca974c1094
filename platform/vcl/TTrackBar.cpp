// Track bar: QSlider already clamps and signals only real changes.
#include "platform/vcl/TTrackBar.h"

#include "platform/vcl/Guard.h"

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    connect(this, &QSlider::valueChanged, this, [this](int) { Guarded(OnChange, this); });
}

// List-only drop-down: only `activated` (a user's choice) reaches OnChange.
#include "platform/vcl/TComboBox.h"

#include "platform/vcl/Guard.h"

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int) { Guarded(OnChange, this); });
}

void TComboBox::SetItemIndex(int index) {
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

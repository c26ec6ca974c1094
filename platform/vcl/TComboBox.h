// A list-only drop-down whose change handler runs for the user's choice only,
// never for a selection or a clearing made by the program.
#pragma once

#include <QComboBox>

#include "platform/vcl/TEvents.h"

class TComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TComboBox(QWidget* parent = nullptr);

    /// The selected entry, -1 when nothing is selected.
    int ItemIndex() const { return currentIndex(); }

    /// The program's selection; an index outside 0 .. count()-1 selects nothing. Runs nothing,
    /// as Qt's addItem and clear do not either.
    void SetItemIndex(int index);

    /// Runs when the user picks an entry from the list or with the keys.
    TNotifyEvent OnChange;
};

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

    /// The program's selection; an index outside 0 .. count()-1 selects nothing. Runs nothing.
    void SetItemIndex(int index);

    /// Adds an entry at the end. Runs nothing.
    void AddItem(const QString& text);

    /// Removes every entry; nothing is selected afterwards. Runs nothing.
    void ClearItems();

    /// Runs when the user picks an entry from the list or with the keys.
    TNotifyEvent OnChange;
};

// A framed group of mutually exclusive items (radio buttons) with an index
// that the program and the user set, and a click handler that runs only when
// the marked item changes.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

#include "platform/vcl/TEvents.h"

class QAbstractButton;
class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int columns READ columns WRITE setColumns)
    Q_PROPERTY(int deferredItemIndex READ ItemIndex WRITE setDeferredItemIndex)

public:
    explicit TRadioGroup(QWidget* parent = nullptr);
    ~TRadioGroup() override;

    /// Replaces the items. The mark stays on the same index when it still exists,
    /// otherwise nothing is marked. Runs nothing.
    void setItems(const QStringList& items);
    QStringList items() const { return items_; }

    /// Number of columns the items are laid out in (values below 1 count as 1).
    /// Items fill the rows left to right, top to bottom.
    void setColumns(int columns);
    int columns() const { return columns_; }

    /// The marked item, -1 when nothing is marked.
    int ItemIndex() const { return index_; }

    /// The program's choice: `index` is clamped to -1 .. items().size()-1. An unchanged index
    /// does nothing. A changed one moves the mark and, when it is 0 or more, runs OnClick as
    /// a user's click would; -1 leaves no item marked and runs nothing.
    void SetItemIndex(int index);

    /// For the window description, which may list the index before the items: as
    /// SetItemIndex once the group has items; until then the index is kept and applied
    /// when the items arrive.
    void setDeferredItemIndex(int index);

    /// The radio button of item `index`; nullptr when out of range.
    QAbstractButton* Button(int index) const;

    /// Tooltip over the frame and every item ('\n' starts a new line). Empty: no tooltip.
    void SetHint(const QString& hint);
    QString Hint() const { return hint_; }

    /// Runs when the user marks another item (mouse or keyboard) and when the program
    /// moves the mark to an item; never for a click on the item already marked.
    TNotifyEvent OnClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int ItemCount() const { return static_cast<int>(items_.size()); }
    void RebuildButtons();
    void PlaceButtonsInFocusChain();
    void LayoutButtons();
    void ShowMark();
    void UpdateFocusProxy();
    void ButtonToggled(int index, bool checked);

    QStringList items_;
    std::vector<QRadioButton*> buttons_;
    QButtonGroup* group_ = nullptr;
    int columns_ = 1;
    int index_ = -1;
    int pendingIndex_ = -1;
    bool hasPendingIndex_ = false;
    bool markingByProgram_ = false;
    QString hint_;
};

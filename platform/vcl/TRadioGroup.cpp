// Radio group: the index is ours, the buttons only show it. The buttons sit in
// an exclusive QButtonGroup, so a click on the marked item stays a no-op and
// the arrow keys move the mark; unmarking (-1) lifts the exclusivity briefly.
#include "platform/vcl/TRadioGroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <functional>

#include "platform/vcl/Guard.h"

namespace {

// An item reacts to a click anywhere in its cell, not only on the indicator and
// the text, so a short item is as easy to hit as a long one.
class RadioItem : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

    /// Runs after Qt has given the items of the group their own Tab policies.
    std::function<void()> onFocusIn;

    /// The height sizeHint() answers for an item of one line whose letters
    /// all come from the item's font, as every item of the window's groups
    /// is: found from one letter instead of laying the item's own text out,
    /// which for every item of every group was most of what building the
    /// window cost.
    int OneLineHeight() {
        ensurePolished();
        QStyleOptionButton option;
        initStyleOption(&option);
        const QSize text = style()
                               ->itemTextRect(fontMetrics(), QRect(), Qt::TextShowMnemonic, false,
                                              QStringLiteral("X"))
                               .size();
        return style()->sizeFromContents(QStyle::CT_RadioButton, &option, text, this).height();
    }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void focusInEvent(QFocusEvent* event) override {
        QRadioButton::focusInEvent(event);
        if (onFocusIn) onFocusIn();
    }
};

}  // namespace

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {
    // The group is one stop of the Tab key, in the place the window gives
    // it; the focus itself goes on to the marked item (see UpdateFocusProxy).
    setFocusPolicy(Qt::TabFocus);
}

TRadioGroup::~TRadioGroup() = default;

void TRadioGroup::setItems(const QStringList& items) {
    items_ = items;
    if (index_ >= ItemCount()) index_ = -1;
    if (hasPendingIndex_ && !items_.isEmpty()) {
        hasPendingIndex_ = false;
        index_ = std::clamp(pendingIndex_, -1, ItemCount() - 1);
    }
    RebuildButtons();
}

void TRadioGroup::setColumns(int columns) {
    columns_ = std::max(columns, 1);
    LayoutButtons();
}

void TRadioGroup::SetItemIndex(int index) {
    const int clamped = std::clamp(index, -1, ItemCount() - 1);
    if (clamped == index_) return;
    index_ = clamped;
    ShowMark();
    if (index_ >= 0) Guarded(OnClick, this);
}

void TRadioGroup::setDeferredItemIndex(int index) {
    if (items_.isEmpty()) {
        pendingIndex_ = index;
        hasPendingIndex_ = true;
        return;
    }
    SetItemIndex(index);
}

QAbstractButton* TRadioGroup::Button(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

void TRadioGroup::SetHint(const QString& hint) {
    hint_ = hint;
    setToolTip(hint_);
    for (QRadioButton* button : buttons_) button->setToolTip(hint_);
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    LayoutButtons();
}

void TRadioGroup::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    // The caption's font decides where the item area begins.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        LayoutButtons();
    }
}

void TRadioGroup::RebuildButtons() {
    for (QRadioButton* button : buttons_) delete button;
    buttons_.clear();
    delete group_;
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    for (int i = 0; i < ItemCount(); ++i) {
        auto* button = new RadioItem(items_[i], this);
        button->onFocusIn = [this] { UpdateFocusProxy(); };
        button->setToolTip(hint_);
        group_->addButton(button, i);
        connect(button, &QAbstractButton::toggled, this,
                [this, i](bool checked) { ButtonToggled(i, checked); });
        buttons_.push_back(button);
    }
    PlaceButtonsInFocusChain();
    ShowMark();
    // Placed before they are shown: an item shown without a size of its own
    // would first be sized to its text.
    LayoutButtons();
    for (QRadioButton* button : buttons_) button->show();
}

void TRadioGroup::PlaceButtonsInFocusChain() {
    // New widgets join the end of the window's focus chain. Items set after
    // the window's tab order (a window description sets translated items
    // last) would then be reached after every other control: they go right
    // after their group instead, where items made with the group would be.
    // Qt's reordering follows a group's proxy and skips a group without
    // focus, so both are lifted while the items are placed.
    if (buttons_.empty()) return;
    QWidget* proxy = focusProxy();
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusProxy(nullptr);
    setFocusPolicy(Qt::TabFocus);
    QWidget* previous = this;
    for (QRadioButton* button : buttons_) {
        QWidget::setTabOrder(previous, button);
        previous = button;
    }
    setFocusPolicy(policy);
    setFocusProxy(proxy);
}

void TRadioGroup::LayoutButtons() {
    if (buttons_.empty()) return;
    const QRect area = contentsRect();
    const int count = ItemCount();
    const int rows = (count + columns_ - 1) / columns_;
    const int cellWidth = area.width() / columns_;
    const int itemHeight = static_cast<RadioItem*>(buttons_.front())->OneLineHeight();
    for (int i = 0; i < count; ++i) {
        QRadioButton* button = buttons_[static_cast<std::size_t>(i)];
        const int row = i / columns_;
        const int column = i % columns_;
        // Rows share the height evenly; each item sits in the middle of its row.
        const int top = area.top() + area.height() * row / rows;
        const int bottom = area.top() + area.height() * (row + 1) / rows;
        const int height = std::min(itemHeight, bottom - top);
        const int left = area.left() + cellWidth * column;
        button->setGeometry(left, top + (bottom - top - height) / 2, cellWidth, height);
    }
}

void TRadioGroup::UpdateFocusProxy() {
    // Without a proxy a group that takes focus would hold it itself and
    // show nothing; with nothing marked the first item stands in. Only that
    // item takes the Tab key: Qt's own rule (the checked button of a group)
    // is applied only when an item receives the focus, so it lags behind a
    // mark the program moves, and with nothing marked it lets every item in.
    QRadioButton* target = nullptr;
    if (!buttons_.empty()) target = buttons_[static_cast<std::size_t>(std::max(index_, 0))];
    for (QRadioButton* button : buttons_)
        button->setFocusPolicy(button == target ? Qt::StrongFocus : Qt::ClickFocus);
    setFocusProxy(target);
}

void TRadioGroup::ShowMark() {
    if (!group_) return;
    markingByProgram_ = true;
    if (index_ >= 0) {
        buttons_[static_cast<std::size_t>(index_)]->setChecked(true);
    } else if (QAbstractButton* marked = group_->checkedButton()) {
        // An exclusive group refuses to unmark its last button.
        group_->setExclusive(false);
        marked->setChecked(false);
        group_->setExclusive(true);
    }
    markingByProgram_ = false;
    UpdateFocusProxy();
}

void TRadioGroup::ButtonToggled(int index, bool checked) {
    if (markingByProgram_ || !checked || index == index_) return;
    index_ = index;
    UpdateFocusProxy();
    Guarded(OnClick, this);
}

// See LiveTitle.h. What the box would do with the title, font and palette set
// on it is done here on a copy of its style option: the same option reaches
// the same style call, so the pixels are the same.
#include "ui/LiveTitle.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPaintEvent>
#include <QPalette>
#include <QPen>
#include <QRect>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace sorvane::ui {
namespace {

// The box's font, bold when lit.
QFont TitleFont(const QGroupBox& box, bool lit) {
    QFont font = box.font();
    if (lit) font.setBold(true);
    return font;
}

// The option QGroupBox itself builds for painting (a box that is not
// checkable, hence never hovered), for `caption` in `font`, with the
// window-text colour of the active and inactive palette taken from the
// highlight when lit.
QStyleOptionGroupBox TitleOption(const QGroupBox& box, const QString& caption, const QFont& font,
                                 bool lit) {
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.fontMetrics = QFontMetrics(font);
    if (lit) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            option.palette.setColor(group, QPalette::WindowText,
                                    option.palette.color(group, QPalette::Highlight));
    }
    option.text = caption;
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame;
    option.state &= ~QStyle::State_MouseOver;
    if (box.isFlat()) option.features |= QStyleOptionFrame::Flat;
    // A colour of its own wins over the style's label colour.
    const QPalette::ColorGroup group = box.isEnabled() ? QPalette::Active : QPalette::Disabled;
    if (!option.palette.isBrushSet(group, QPalette::WindowText))
        option.textColor =
            QColor(box.style()->styleHint(QStyle::SH_GroupBox_TextLabelColor, &option, &box));
    if (!caption.isEmpty()) option.subControls |= QStyle::SC_GroupBoxLabel;
    return option;
}

}  // namespace

LiveTitle::LiveTitle(QGroupBox* box) : QObject(box), box_(box) { box->installEventFilter(this); }

void LiveTitle::Show(const QString& caption, bool lit) {
    if (caption.isNull() == caption_.isNull() && caption == caption_ && lit == lit_) return;
    caption_ = caption;
    lit_ = lit;
    box_->update(TitleRegion());
}

QString LiveTitle::Caption() const { return caption_.isNull() ? box_->title() : caption_; }

QRegion LiveTitle::TitleRegion() const {
    // The style lays the contents out below the title (label and frame edge
    // alike), whatever the caption and its weight: no need to lay the text
    // out to know where it may draw.
    QRegion region(0, 0, box_->width(), box_->contentsRect().top());
    for (QObject* child : box_->children()) {
        const auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && widget->isVisible() && !widget->isWindow())
            region -= widget->geometry();
    }
    return region;
}

void LiveTitle::Paint(const QPaintEvent& event) {
    const QFont font = TitleFont(*box_, lit_);
    QStyleOptionGroupBox option = TitleOption(*box_, Caption(), font, lit_);
    // Painted for a widget inside (the box shows through it) below the title
    // strip: the title lies outside the clip, and laying its text out (the
    // style does so three times) is most of the cost.
    if (!event.region().intersects(QRect(0, 0, box_->width(), box_->contentsRect().top()))) {
        option.text.clear();
        option.subControls &= ~QStyle::SC_GroupBoxLabel;
    }
    QStylePainter painter(box_);
    // As a painter set up on the box with that font and palette would start.
    painter.setFont(font);
    painter.setPen(QPen(option.palette.brush(box_->foregroundRole()), 1));
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

bool LiveTitle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::Paint && !Plain()) {
        Paint(*static_cast<QPaintEvent*>(event));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace sorvane::ui

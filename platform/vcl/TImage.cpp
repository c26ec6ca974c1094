// Picture area: a QLabel that can also show a drawing surface of its own.
#include "platform/vcl/TImage.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/vcl/Guard.h"
#include "platform/vcl/PictureFile.h"

// Shows either the label's pixmap or a canvas, and passes clicks and mouse moves to handlers
// through Guarded. While canvas_ is non-null, paintEvent draws it alone, so setPicture then
// changes only a pixmap that stays hidden. Canvas() creates that surface on first use.
TImage::TImage(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QPixmap& TImage::Canvas() {
    if (canvas_.isNull()) {
        // The size is taken once and does not follow later resizes. A zero width or height would
        // give a null pixmap, hence the minimum of 1.
        canvas_ = QPixmap(std::max(width(), 1), std::max(height(), 1));
        canvas_.fill(Qt::transparent);
    }
    return canvas_;
}

void TImage::setPicture(const QString& path) {
    picture_ = path;
    setPixmap(LoadPicture(path));
}

void TImage::paintEvent(QPaintEvent* event) {
    if (canvas_.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    if (hasScaledContents()) {
        painter.drawPixmap(area, canvas_);
    } else {
        painter.drawPixmap(area.topLeft(), canvas_);
    }
}

void TImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    QLabel::mousePressEvent(event);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = event->button() == Qt::LeftButton && pressed_ &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    // Runs last, with pressed_ already reset, so a nested event loop in the handler starts without
    // a stale press.
    if (click) Guarded(OnClick, this);
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    Guarded(OnMouseMove, this, TShiftState::From(event->modifiers()), at.x(), at.y());
    QLabel::mouseMoveEvent(event);
}

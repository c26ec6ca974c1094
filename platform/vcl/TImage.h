// A picture area: shows a pixmap (unscaled or stretched) or what was drawn on
// its canvas, and reports clicks and mouse movements.
#pragma once

#include <QLabel>
#include <QPixmap>

#include "platform/vcl/TEvents.h"

class TImage : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    /// The picture (or canvas) is stretched over the whole area when QLabel's scaledContents
    /// is set.
    explicit TImage(QWidget* parent = nullptr);

    /// The drawing surface, of the image's size when first asked for, transparent at
    /// first, kept between showings. Once it exists it is displayed instead of the
    /// label's pixmap. Call update() after drawing while the image is visible.
    QPixmap& Canvas();

    /// For the window description: shows the picture file `path` (":/..." for
    /// a resource) as the label's pixmap, read by LoadPicture (PictureFile.h);
    /// a file that cannot be read shows nothing.
    void setPicture(const QString& path);
    QString picture() const { return picture_; }

    /// Runs when the left button is pressed and released inside the image.
    TNotifyEvent OnClick;

    /// Mouse movements over the image (no button needed).
    TMouseMoveEvent OnMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPixmap canvas_;
    QString picture_;
    bool pressed_ = false;
};

// Image list: pictures of one size, drawn with their alpha channel as mask.
#include "platform/vcl/TImageList.h"

#include <QPainter>
#include <algorithm>

// Scales each picture to the common size in Add, so Draw paints by index without scaling, and
// since pictures_ only grows, an index from Add stays valid.
TImageList::TImageList(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

int TImageList::Add(const QPixmap& pictureWithAlphaMask) {
    if (pictureWithAlphaMask.isNull()) return -1;
    QPixmap picture = pictureWithAlphaMask;
    if (picture.width() != width_ || picture.height() != height_) {
        picture = picture.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    pictures_.push_back(picture);
    return static_cast<int>(pictures_.size()) - 1;
}

void TImageList::Draw(QPainter& painter, int x, int y, int index) const {
    if (index < 0 || index >= static_cast<int>(pictures_.size())) return;
    const QPainter::CompositionMode previous = painter.compositionMode();
    // SourceOver blends by alpha whatever mode the caller had set; under CompositionMode_Source,
    // transparent pixels would replace the background. The caller's mode is put back afterwards.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawPixmap(x, y, pictures_[static_cast<std::size_t>(index)]);
    painter.setCompositionMode(previous);
}

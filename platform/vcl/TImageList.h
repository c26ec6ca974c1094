// A list of equally sized pictures with transparency, drawn onto canvases.
#pragma once

#include <QPixmap>
#include <vector>

class QPainter;

class TImageList {
public:
    /// An empty list of pictures of `width` x `height` pixels (values below 1 count as 1).
    TImageList(int width, int height);

    /// Adds a picture; its alpha channel is the mask. A picture of another size is scaled
    /// to the list's size. Returns its index, or -1 for a null pixmap.
    int Add(const QPixmap& pictureWithAlphaMask);

    /// Draws picture `index` with its top-left corner at (x, y); where the mask is
    /// transparent what is under it stays. An index out of range draws nothing.
    void Draw(QPainter& painter, int x, int y, int index) const;

private:
    int width_;
    int height_;
    std::vector<QPixmap> pictures_;
};

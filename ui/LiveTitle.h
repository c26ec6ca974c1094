// The title of a group box as the live pad shows it: another caption, or the
// box's own caption lit (bold, in the palette's highlight colour). It paints
// the title itself instead of changing the box's title, font or palette, so
// that a change repaints only the title, not the lists inside the box, and
// lays nothing out again. The box looks exactly as it would with that title,
// font and palette set on it.
#pragma once

#include <QObject>
#include <QRegion>
#include <QString>

class QEvent;
class QGroupBox;
class QPaintEvent;

namespace sorvane::ui {

class LiveTitle final : public QObject {
public:
    /// Paints the title of `box`, which owns it, from now on; until the
    /// first Show the box looks as it always does. The box must not be
    /// checkable.
    explicit LiveTitle(QGroupBox* box);

    /// Shows `caption` as the title (a null string: the box's own title, as
    /// it stands at each paint), lit or not. Repaints the title when that
    /// changes what the box shows, else does nothing.
    void Show(const QString& caption, bool lit);

    /// The title as the player reads it.
    QString Caption() const;
    /// Whether the title shows lit.
    bool Lit() const { return lit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Nothing differs from the box's own look.
    bool Plain() const { return caption_.isNull() && !lit_; }
    /// Where a title may draw: the strip above the box's contents over its
    /// whole width, less the widgets in the box (they cover it anyway, and
    /// need no repaint).
    QRegion TitleRegion() const;
    void Paint(const QPaintEvent& event);

    QGroupBox* box_;
    QString caption_;
    bool lit_ = false;
};

}  // namespace sorvane::ui

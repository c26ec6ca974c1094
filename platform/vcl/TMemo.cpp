// Memo: read-only text pane that keeps the lines the program appended.
#include "platform/vcl/TMemo.h"

#include <QEvent>
#include <QPalette>
#include <QScrollBar>

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    UseParentBackground();
}

void TMemo::Append(const QString& line) {
    lines_.append(line);
    appendPlainText(line);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TMemo::Clear() {
    lines_.clear();
    clear();
}

void TMemo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) UseParentBackground();
}

void TMemo::UseParentBackground() {
    // The text area paints with the Base role; the parent's surface is Window.
    QPalette palette = this->palette();
    const QColor surface = palette.color(QPalette::Window);
    if (palette.color(QPalette::Base) == surface) return;
    palette.setColor(QPalette::Base, surface);
    setPalette(palette);
}

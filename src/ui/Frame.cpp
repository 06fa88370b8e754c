// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Frame.h"

#include <QPainter>

namespace pelmora {

// Draws a group box by hand in three layers: the border, a patch of window colour that breaks it,
// then the caption inside that gap. The order matters, since each layer covers part of the one
// before.
Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    setAccessibleName(caption);
}

void Frame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int line = metrics.height() / 2;
    painter.setPen(palette().color(QPalette::Mid));
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's size, hence the
    // two -1s.
    painter.drawRect(rect().adjusted(0, line, -1, -1));
    const QRect caption(6, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
    painter.fillRect(caption, palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter, title());
}

} // namespace pelmora

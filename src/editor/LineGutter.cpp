// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/LineGutter.h"

#include "editor/SourceEditor.h"

#include <QMouseEvent>

namespace pelmora {

// Holds no line data of its own: width, painting and clicks are all passed to the editor, whose
// child it is.
LineGutter::LineGutter(SourceEditor& editor) : QWidget(&editor), Editor(editor) {
    setObjectName(QStringLiteral("gutCode"));
    setAccessibleName(QStringLiteral("Line numbers and breakpoints"));
    // The keyboard reaches breakpoints with F9 on the caret's line.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize LineGutter::sizeHint() const {
    return {Editor.GutterWidth(), 0};
}

void LineGutter::paintEvent(QPaintEvent* event) {
    Editor.PaintGutter(*this, event->rect());
}

void LineGutter::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Only the height of the click counts, measured from the top of the gutter.
        Editor.GutterClicked(event->position().toPoint().y());
        event->accept();
        return;
    }
    // The base class ignores the press, so it can go on to the parent.
    QWidget::mousePressEvent(event);
}

} // namespace pelmora

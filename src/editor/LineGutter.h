// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace pelmora {

class SourceEditor;

// The strip left of the source: line numbers and breakpoint dots. The editor
// paints it, since only the editor knows where its lines are drawn; a click
// toggles the breakpoint of the line clicked.
class LineGutter : public QWidget {
    Q_OBJECT
public:
    explicit LineGutter(SourceEditor& editor);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    SourceEditor& Editor;
};

} // namespace pelmora

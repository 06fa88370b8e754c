// SPDX-License-Identifier: GPL-3.0-or-later
#include "timing/DiagramPainter.h"

#include "ui/Theme.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

namespace pelmora {

namespace {

// Draws a laid-out diagram with QPainter, on a painter given by the caller or into a new image.
// PaintDiagram goes through the shapes in their stored order, so a later shape lies over an
// earlier one, and looks up each shape's colour in the inks, which lets one layout serve light and
// dark. Positions come ready from the layout; only texts are measured here, to centre or
// right-align them. DiagramImage sets up a scaled painter and leaves the drawing to PaintDiagram.
QFont DiagramFont(bool bold) {
    QFont font;
    // The families are tried in order, and the style hint steers any substitute to a fixed-pitch
    // font. The layout reckons widths as characters times a constant, so a proportional font would
    // not match its spacing.
    font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("Courier New"),
                      QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    // A size in pixels, not points, keeps the text in proportion to the layout whatever the
    // screen's resolution.
    font.setPixelSize(static_cast<int>(DiagramFontSize));
    font.setBold(bold);
    return font;
}

} // namespace

void PaintDiagram(QPainter& painter, const DiagramPicture& picture, const DiagramInks& inks) {
    // Paired with the restore at the end: the shift, pen, font and brush set here do not reach the
    // caller, which may go on drawing, as the canvas does with its focus frame.
    painter.save();
    painter.fillRect(QRectF(0, 0, picture.Width, picture.Height), ToQColor(inks.Background));
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont plain = DiagramFont(false);
    const QFont bold = DiagramFont(true);
    // Thin lines on the pixel grid's centres, as the SVG's 1-pixel strokes.
    painter.translate(0.5, 0.5);
    for (const DiagramShape& s : picture.Shapes) {
        const QColor colour = ToQColor(inks.Of(s.Colour));
        switch (s.Kind) {
        case DiagramShape::Form::Line: {
            QPen pen(colour, 1);
            // Dash lengths count in pen widths, so at width 1 this is 3 drawn and 3 left out.
            if (s.Dashed)
                pen.setDashPattern({3, 3});
            painter.setPen(pen);
            painter.drawLine(QPointF(s.Points[0].X, s.Points[0].Y),
                             QPointF(s.Points[1].X, s.Points[1].Y));
            break;
        }
        case DiagramShape::Form::Polygon: {
            QPolygonF polygon;
            for (const DiagramPoint& p : s.Points)
                polygon << QPointF(p.X, p.Y);
            painter.setPen(QPen(colour, 1));
            // Without a fill the grid lines under a bus value stay visible.
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(polygon);
            break;
        }
        case DiagramShape::Form::Text: {
            const QFont& font = s.Bold ? bold : plain;
            painter.setFont(font);
            painter.setPen(colour);
            const QString text = QString::fromStdString(s.Text);
            // The anchor is turned into a left edge by the real font's width: a text 50 wide
            // anchored at 100 starts at 75 for Middle and at 50 for End.
            const qreal width = QFontMetricsF(font).horizontalAdvance(text);
            qreal x = s.Points[0].X;
            if (s.Align == Anchor::Middle)
                x -= width / 2;
            else if (s.Align == Anchor::End)
                x -= width;
            // Takes back the vertical half pixel of the shift above, so the baseline falls on the
            // layout's own y.
            painter.drawText(QPointF(x, s.Points[0].Y - 0.5), text);
            break;
        }
        }
    }
    painter.restore();
}

QImage DiagramImage(const DiagramPicture& picture, const DiagramInks& inks, qreal scale) {
    const QSize size(static_cast<int>(std::ceil(picture.Width * scale)),
                     static_cast<int>(std::ceil(picture.Height * scale)));
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the rounding up can leave the last row or column
    // only partly covered by PaintDiagram's own background.
    image.fill(ToQColor(inks.Background));
    QPainter painter(&image);
    // Scaling the painter, not a finished image, redraws lines and letters at the larger size, so
    // they stay sharp.
    painter.scale(scale, scale);
    PaintDiagram(painter, picture, inks);
    return image;
}

} // namespace pelmora

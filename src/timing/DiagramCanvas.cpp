// SPDX-License-Identifier: GPL-3.0-or-later
#include "timing/DiagramCanvas.h"

#include "timing/DiagramPainter.h"
#include "ui/Theme.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>
#include <cmath>

namespace pelmora {

namespace {

// A plain widget is announced as a filler; the diagram is a picture, whose
// description tells what it shows.
QAccessibleInterface* CanvasAccessible(const QString& className, QObject* object) {
    // The comparison is with the class name from the meta-object, namespace included, so renaming
    // the class or moving it to another namespace must change this string too, or the canvas falls
    // back to the plain role.
    if (className == QLatin1String("pelmora::DiagramCanvas") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    // A null result tells Qt that this factory does not handle the object, so it goes on looking
    // elsewhere.
    return nullptr;
}

} // namespace

DiagramCanvas::DiagramCanvas(QWidget* parent) : QWidget(parent) {
    // The static initialiser runs once, at the first canvas, so further canvases do not install
    // the factory again.
    static const bool RoleInstalled = [] {
        QAccessible::installFactory(CanvasAccessible);
        return true;
    }();
    (void)RoleInstalled;
    setObjectName(QStringLiteral("picTimingDiagram"));
    setAccessibleName(QStringLiteral("Timing diagram"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
}

// The new picture must be stored before the size is set, since sizeHint reads Shown. The explicit
// update covers a new picture of the same size, which causes no resize.
void DiagramCanvas::SetPicture(DiagramPicture picture, const QString& description) {
    Shown = std::move(picture);
    setAccessibleDescription(description);
    setFixedSize(sizeHint());
    update();
}

DiagramInks DiagramCanvas::Inks() const {
    return SchemeForPalette(palette()).Dark ? DarkInks() : LightInks();
}

// Rounded up so that a fractional width or height keeps its last pixel: 522.4 becomes 523.
QSize DiagramCanvas::sizeHint() const {
    return {static_cast<int>(std::ceil(Shown.Width)), static_cast<int>(std::ceil(Shown.Height))};
}

void DiagramCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintDiagram(painter, Shown, Inks());
    if (hasFocus()) {
        // Where the keyboard is, for those who see it.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The pen is 2 wide and centred on the rectangle's edge, so the inset of 1 keeps the whole
        // stroke inside the widget.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

// Inks are worked out from the palette at each paint and not kept, so a repaint is enough to
// follow a theme change.
void DiagramCanvas::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

void DiagramCanvas::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void DiagramCanvas::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace pelmora

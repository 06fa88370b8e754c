// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/KitLamps.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>
#include <QVariant>
#include <cmath>
#include <numbers>

namespace pelmora {

namespace {

// Paints the kit's lamps, digits, traffic junction and stepper dial, and keeps a spoken value in
// step with the picture. A setter stores the new state, passes its wording to SetValue and asks
// for a repaint; paintEvent later draws from the stored state. SetValue keeps the wording in the
// dynamic property named here, which KitLampAccessible reads back when Qt asks for the widget's
// value. The window sets the states again on a timer, so the setters skip work that would change
// nothing.
const char* const ValueProperty = "kitValue";

class KitLampAccessible final : public QAccessibleWidget {
public:
    explicit KitLampAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return widget()->property(ValueProperty).toString();
        return QAccessibleWidget::text(t);
    }
};

// Qt calls this with a class name from the object's meta-object; null means the key is not handled
// here. A new lamp class has to be added to Names, or KitLampAccessible is not used for it.
QAccessibleInterface* KitLampFactory(const QString& key, QObject* object) {
    static const QString Names[] = {
        QStringLiteral("pelmora::LedLamp"), QStringLiteral("pelmora::SegmentDigit"),
        QStringLiteral("pelmora::TrafficJunction"), QStringLiteral("pelmora::StepperView")};
    for (const QString& name : Names) {
        if (key == name && object->isWidgetType())
            return new KitLampAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

void Lamp(QPainter& p, QPointF centre, qreal radius, bool lit, QColor colour) {
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    // darker(400) cuts the brightness to a quarter, so an unlit lamp still shows which colour it
    // is.
    p.setBrush(lit ? colour : colour.darker(400));
    p.drawEllipse(centre, radius, radius);
}

} // namespace

void InstallKitAccessibility() {
    // A function-local static is initialised once, so the first lamp installs the factory and
    // later calls do nothing.
    static const bool Installed = [] {
        QAccessible::installFactory(KitLampFactory);
        return true;
    }();
    static_cast<void>(Installed);
}

KitLamp::KitLamp(const QString& name, QWidget* parent) : QWidget(parent), Name(name) {
    InstallKitAccessibility();
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(name);
}

void KitLamp::SetValue(const QString& value) {
    // Before the first call the property is unset and reads as an empty string, so a first wording
    // gets through. Repeats end here, so a refresh without a change is not announced.
    if (property(ValueProperty).toString() == value)
        return;
    setProperty(ValueProperty, value);
    // Built from Name and not from the present accessible name, so "LED 0, on" becomes "LED 0,
    // off" without the states piling up.
    setAccessibleName(Name + QStringLiteral(", ") + value);
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, value);
        QAccessible::updateAccessibility(&event);
    }
}

LedLamp::LedLamp(int bit, QWidget* parent) : KitLamp(QStringLiteral("LED %1").arg(bit), parent) {
    setObjectName(QStringLiteral("ledBit%1").arg(bit));
    // On starts false, so SetLit(false) on a new lamp returns early; the starting wording has to
    // be given here.
    SetValue(QStringLiteral("off"));
}

void LedLamp::SetLit(bool lit) {
    if (lit == On)
        return;
    On = lit;
    SetValue(lit ? QStringLiteral("on") : QStringLiteral("off"));
    update();
}

void LedLamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(KitPanel));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(On ? LitRed : UnlitRed));
    // At the hinted 26 by 26 the radius is 13 - 3 = 10, which leaves a rim of panel round the
    // lamp.
    const qreal r = std::min(width(), height()) / 2.0 - 3;
    p.drawEllipse(QRectF(rect()).center(), r, r);
}

SegmentDigit::SegmentDigit(int index, QWidget* parent)
    : KitLamp(QStringLiteral("Digit %1").arg(index + 1), parent) {
    setObjectName(QStringLiteral("digit%1").arg(index));
    SetValue(QStringLiteral("blank"));
}

void SegmentDigit::SetSegments(std::uint8_t segments, const QString& text) {
    const QString value = text.trimmed().isEmpty() ? QStringLiteral("blank") : text;
    // Passed on before the segments are compared, since the wording may change while they stay the
    // same; SetValue drops repeats itself.
    SetValue(value);
    // Shown is false until the first call, so segments of 0 on a new digit still go through once.
    if (segments == Lit && Shown)
        return;
    Lit = segments;
    Shown = true;
    update();
}

void SegmentDigit::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(KitPanel));
    p.setRenderHint(QPainter::Antialiasing);
    // A digit 5 units wide and 9 high, slanted a little as on the kit.
    const qreal u = std::min(width() / 6.0, height() / 10.0);
    // These centre the digit. At the hinted 40 by 64, u is min(6.67, 6.4) = 6.4, x0 is 4 and y0 is
    // 3.2.
    const qreal x0 = (width() - 5 * u) / 2, y0 = (height() - 9 * u) / 2;
    const qreal t = u * 0.9; // stroke
    const auto bar = [&](qreal x1, qreal y1, qreal x2, qreal y2, bool on) {
        QPen pen(QColor(on ? LitRed : UnlitRed), t, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        const qreal slant = 0.12;
        // The higher a point stands, the further right it moves: 8.5 * 0.12 = 1.02 units at y 0.5,
        // but 0.06 at y 8.5.
        p.drawLine(QPointF(x0 + x1 * u + (9 - y1) * slant * u, y0 + y1 * u),
                   QPointF(x0 + x2 * u + (9 - y2) * slant * u, y0 + y2 * u));
    };
    // >> binds tighter than &, so this tests a single bit. Segments of 0x06 light b and c, which
    // reads as 1.
    const auto on = [this](int bit) { return (Lit >> bit & 1) != 0; };
    bar(1, 0.5, 3.6, 0.5, on(0)); // a
    bar(4, 1, 4, 4, on(1));       // b
    bar(4, 5, 4, 8, on(2));       // c
    bar(1, 8.5, 3.6, 8.5, on(3)); // d
    bar(0.6, 5, 0.6, 8, on(4));   // e
    bar(0.6, 1, 0.6, 4, on(5));   // f
    bar(1, 4.5, 3.6, 4.5, on(6)); // g
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(on(7) ? LitRed : UnlitRed));
    p.drawEllipse(QPointF(x0 + 5 * u, y0 + 8.5 * u), t * 0.6, t * 0.6);
}

QString TrafficLightText(std::uint8_t pins) {
    // Pins of 0x61 have bits 0, 5 and 6 set and give "N-S red and walk, E-W green"; pins of 0 give
    // "N-S dark, E-W dark".
    const auto road = [pins](const char* name, int first, int walk) {
        QStringList lit;
        const char* colours[] = {"red", "amber", "green"};
        for (int i = 0; i < 3; ++i) {
            if ((pins >> (first + i) & 1) != 0)
                lit << QString::fromLatin1(colours[i]);
        }
        if ((pins >> walk & 1) != 0)
            lit << QStringLiteral("walk");
        return QString::fromLatin1(name) + QLatin1Char(' ') +
               (lit.isEmpty() ? QStringLiteral("dark") : lit.join(QStringLiteral(" and ")));
    };
    return road("N-S", 0, 6) + QStringLiteral(", ") + road("E-W", 3, 7);
}

TrafficJunction::TrafficJunction(QWidget* parent)
    : KitLamp(QStringLiteral("Traffic light"), parent) {
    setObjectName(QStringLiteral("trafficJunction"));
    SetValue(TrafficLightText(0));
}

void TrafficJunction::SetPins(std::uint8_t pins) {
    if (pins == Pins && Shown)
        return;
    Pins = pins;
    Shown = true;
    SetValue(TrafficLightText(pins));
    update();
}

void TrafficJunction::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(KitPanel));
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(width(), height());
    const QPointF c = QRectF(rect()).center();
    // The roads.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x50, 0x50, 0x50));
    p.drawRect(QRectF(c.x() - s * 0.12, c.y() - s / 2, s * 0.24, s));
    p.drawRect(QRectF(c.x() - s / 2, c.y() - s * 0.12, s, s * 0.24));
    const QColor colours[] = {QColor(0xFF, 0x30, 0x20), QColor(0xFF, 0xB0, 0x00),
                              QColor(0x20, 0xE0, 0x40)};
    const qreal r = s * 0.045;
    const auto lit = [this](int bit) { return (Pins >> bit & 1) != 0; };
    // N-S heads above and below the crossing, E-W left and right of it.
    for (int i = 0; i < 3; ++i) {
        // With s at 150, r is 6.75 and d runs -16.2, 0, 16.2, so lamps 13.5 wide stand 2.7 apart.
        // i serves as colour index and as offset from the road's first bit, 0 for N-S and 3 for
        // E-W, so colours must keep the pin order.
        const qreal d = (i - 1) * r * 2.4;
        Lamp(p, {c.x() + s * 0.2 + d, c.y() - s * 0.3}, r, lit(i), colours[i]);
        // The opposite head is mirrored through the centre, hence the minus before d; red stays
        // the innermost lamp on both.
        Lamp(p, {c.x() - s * 0.2 - d, c.y() + s * 0.3}, r, lit(i), colours[i]);
        Lamp(p, {c.x() - s * 0.3, c.y() - s * 0.2 - d}, r, lit(3 + i), colours[i]);
        Lamp(p, {c.x() + s * 0.3, c.y() + s * 0.2 + d}, r, lit(3 + i), colours[i]);
    }
    const QColor walk(0xF0, 0xF0, 0xF0);
    Lamp(p, {c.x() - s * 0.2, c.y() - s * 0.42}, r * 0.8, lit(6), walk);
    Lamp(p, {c.x() + s * 0.2, c.y() + s * 0.42}, r * 0.8, lit(6), walk);
    Lamp(p, {c.x() - s * 0.42, c.y() + s * 0.2}, r * 0.8, lit(7), walk);
    Lamp(p, {c.x() + s * 0.42, c.y() - s * 0.2}, r * 0.8, lit(7), walk);
}

StepperView::StepperView(QWidget* parent) : KitLamp(QStringLiteral("Stepper motor"), parent) {
    setObjectName(QStringLiteral("stepperDial"));
    SetRotor(0, 0, 0);
}

void StepperView::SetRotor(double degrees, long halfSteps, std::uint8_t coils) {
    // Set before the comparison below, because the half steps appear in the wording but not in the
    // picture. 45 degrees, 50 half steps and coils of 3 give "45.0 degrees, 50 half steps, coils
    // 0011", with coil 0 at the right.
    SetValue(QStringLiteral("%1 degrees, %2 half steps, coils %3")
                 .arg(degrees, 0, 'f', 1)
                 .arg(halfSteps)
                 .arg(coils, 4, 2, QLatin1Char('0')));
    if (Shown && degrees == Degrees && coils == Coils)
        return;
    Shown = true;
    Degrees = degrees;
    Coils = coils;
    update();
}

void StepperView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(KitPanel));
    p.setRenderHint(QPainter::Antialiasing);
    // The margin of 8 holds the coil lamps: centred at r + 2 with a radius of 4, they reach r + 6.
    const qreal r = std::min(width(), height()) / 2.0 - 8;
    const QPointF c = QRectF(rect()).center();
    p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 2));
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawEllipse(c, r, r);
    // The four coils round the rim, lit when driven.
    for (int coil = 0; coil < 4; ++coil) {
        // Screen y grows downwards, so angles run clockwise. Taking off a quarter turn puts coil 0
        // at the top, 1 at the right, 2 at the bottom and 3 at the left.
        const qreal a = coil * std::numbers::pi / 2 - std::numbers::pi / 2;
        Lamp(p, {c.x() + (r + 2) * std::cos(a), c.y() + (r + 2) * std::sin(a)}, 4,
             (Coils >> coil & 1) != 0, QColor(LitRed));
    }
    // The same quarter turn as for the coils: 0 degrees points up, 90 to the right.
    const qreal a = Degrees * std::numbers::pi / 180 - std::numbers::pi / 2;
    p.setPen(QPen(QColor(0xFF, 0xB0, 0x00), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, QPointF(c.x() + (r - 6) * std::cos(a), c.y() + (r - 6) * std::sin(a)));
}

} // namespace pelmora

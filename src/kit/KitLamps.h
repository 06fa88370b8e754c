// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Kit window's painted parts: an LED, a seven-segment digit, the
// traffic light junction and the stepper motor's dial. Each tells a screen
// reader what it shows, in its accessible name after the part's own ("LED
// 0, on", "Digit 1, H") and as its accessible value ("on", "H"), and draws on a dark panel of its
// own, as on the kit, so that it reads the same on a light and a dark desktop.

#include <QColor>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace pelmora {

// The accessible value of the Kit window's painted parts (their property
// "kitValue"), given to assistive technology as QAccessible::Value.
void InstallKitAccessibility();

// The colour a lit LED and a lit segment are drawn in.
inline constexpr QRgb LitRed = qRgb(0xFF, 0x30, 0x20);
inline constexpr QRgb UnlitRed = qRgb(0x48, 0x10, 0x0C);
inline constexpr QRgb KitPanel = qRgb(0x20, 0x20, 0x20);

// A painted part whose state is a value for the screen reader.
class KitLamp : public QWidget {
    Q_OBJECT
public:
    // name: the part's own ("LED 0").
    KitLamp(const QString& name, QWidget* parent);

protected:
    // The value told to assistive technology; a change is announced.
    void SetValue(const QString& value);

private:
    QString Name;
};

class LedLamp final : public KitLamp {
    Q_OBJECT
public:
    LedLamp(int bit, QWidget* parent);
    void SetLit(bool lit);
    bool Lit() const { return On; }
    QSize sizeHint() const override { return {26, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool On = false;
};

class SegmentDigit final : public KitLamp {
    Q_OBJECT
public:
    SegmentDigit(int index, QWidget* parent);
    // Segments a (bit 0) to g (bit 6) and the point (bit 7), and the text a
    // screen reader gets for them.
    void SetSegments(std::uint8_t segments, const QString& text);
    std::uint8_t Segments() const { return Lit; }
    QSize sizeHint() const override { return {40, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint8_t Lit = 0;
    bool Shown = false;
};

// Two roads crossing, each with red, amber and green and a walk light
// (TrafficLightBits).
class TrafficJunction final : public KitLamp {
    Q_OBJECT
public:
    explicit TrafficJunction(QWidget* parent);
    void SetPins(std::uint8_t pins);
    QSize sizeHint() const override { return {150, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint8_t Pins = 0;
    bool Shown = false;
};

class StepperView final : public KitLamp {
    Q_OBJECT
public:
    explicit StepperView(QWidget* parent);
    void SetRotor(double degrees, long halfSteps, std::uint8_t coils);
    QSize sizeHint() const override { return {120, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double Degrees = 0;
    std::uint8_t Coils = 0;
    bool Shown = false;
};

// The traffic light's wiring on its port, the common lab card's: bit 0 N-S
// red, 1 N-S amber, 2 N-S green, 3 E-W red, 4 E-W amber, 5 E-W green, 6 N-S
// walk, 7 E-W walk; a set bit lights its lamp.
QString TrafficLightText(std::uint8_t pins);

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tools > Kit: the trainer kit on the desk. The Kit page shows the LEDs, the
// DIP switches, six seven-segment digits and the hex keypad, the traffic
// light junction, the stepper motor's dial and the DAC scope, all wired as
// the Settings page says; it follows the machine a few times a second, so
// it keeps up with steps, stops, the end of a run and slow and paced runs
// (a full-speed run shows where the program is at each refresh). Switches
// and keys act between two instructions, as the Interrupts window's
// buttons do. Typing 0-9 or A-F while the window has the focus presses
// that key of the keypad.

#include "kit/core/KitSettings.h"
#include "kit/core/KitWatch.h"

#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

namespace pelmora {

class KitSettingsPage;
class LedLamp;
class ScopeView;
class SegmentDigit;
class StepperView;
class Toolkit;
class TrafficJunction;
struct MachineState;

class KitWindow final : public QWidget {
    Q_OBJECT
public:
    KitWindow(MachineState& machine, Toolkit& toolkit, QWidget* parent);
    ~KitWindow() override;

    // The kit as attached: its wiring shown, its ports watched. Attaching
    // is the caller's (or Apply's).
    void SetKit(const KitSettings& kit);
    const KitSettings& Kit() const { return Current; }
    // The parts from the machine, now.
    void Refresh();
    // A key of the keypad (its FIFO code): into the 8279, or onto the
    // keypad's plain port.
    void PressKey(std::uint8_t code);

    QTabWidget* Tabs;
    std::array<LedLamp*, 8> Leds{};
    std::array<QPushButton*, 8> Switches{};
    std::array<SegmentDigit*, 6> Digits{};
    std::vector<QPushButton*> Keys;
    TrafficJunction* Traffic;
    StepperView* Stepper;
    ScopeView* Scope;
    KitSettingsPage* Settings;
    QLabel *lblLeds, *lblSwitches, *lblDigits, *lblTraffic, *lblStepper, *lblScope;

Q_SIGNALS:
    // Apply attached these chips: they are the kit now.
    void KitApplied(const KitSettings& kit);
    // Save Beside the Program was pressed with these settings.
    void SaveRequested(const KitSettings& kit);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The Settings page's choice attached, or refused with a message.
    bool Apply();
    void SwitchToggled();
    void ShowWiring();
    std::uint8_t SwitchValue() const;

    MachineState& Machine;
    Toolkit& Tk;
    KitSettings Current;
    KitWatch Watch;
    QTimer* Follow;
};

} // namespace pelmora

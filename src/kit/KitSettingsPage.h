// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Kit window's Settings page: which chips are attached at which base
// ports, the 8253's clock and OUT0, the digits' segment map, and the ports
// the LEDs, switches, traffic light, stepper motor, DAC, plain digits and
// plain keypad are wired to. Apply hands the choice on; the window refuses
// it when the chips would overlap or run past FFh.

#include "kit/core/KitSettings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace pelmora {

class KitSettingsPage final : public QWidget {
    Q_OBJECT
public:
    explicit KitSettingsPage(QWidget* parent);

    void Show(const KitSettings& kit);
    KitSettings Chosen() const;
    // Under the buttons: what the last Apply or Save did.
    void ShowNote(const QString& text);

    QCheckBox *PpiOn, *TimerOn, *KeyboardOn;
    QSpinBox *PpiBase, *TimerBase, *KeyboardBase, *TimerDivider;
    QComboBox *Out0Wiring, *SegmentChoice;
    QSpinBox *LedPort, *SwitchPort, *TrafficPort, *StepperPort, *StepperBit, *DacPort, *DigitPort,
        *KeypadPort;
    QPushButton *cmdApply, *cmdSaveKit;
    QLabel* lblNote;

Q_SIGNALS:
    void ApplyRequested();
    void SaveRequested();
};

} // namespace pelmora

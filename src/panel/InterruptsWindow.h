// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace pelmora {

struct MachineState;

// CPU > Interrupts...: the interrupt inputs and the serial lines of the whole
// documented 8085, as a small window beside the main one that stays usable
// while a program runs (its clicks arrive at the run loop's polls, between
// two instructions). TRAP, RST 7.5 and INTR give one edge per click; RST 6.5
// and 5.5 are levels, held while their button is on. SOD is shown as the
// program drives it.
class InterruptsWindow : public QWidget {
    Q_OBJECT
public:
    InterruptsWindow(MachineState& machine, QWidget* parent);

    // The controls and the SOD line follow the machine (the option may have
    // been switched, a Reset may have dropped the inputs).
    void Refresh();

    QPushButton *cmdTrap, *cmdRst75, *cmdRst65, *cmdRst55, *cmdIntr, *cmdClose;
    QSpinBox* IntrRstChooser;
    QCheckBox* SidInput;
    QLabel* lblSod;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    MachineState& Machine;
    QTimer* Follow;
};

} // namespace pelmora

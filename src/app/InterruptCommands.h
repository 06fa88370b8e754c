// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

#include <cstdint>

class QTimer;

namespace pelmora {

class InterruptsWindow;
class MainWindow;

// CPU > Full 8085 Instruction Set (remembered in the settings store, group
// "InstructionSet") and CPU > Interrupts..., the window of the inputs; and
// the status bar's note of each interrupt taken.
class InterruptCommands final : public CommandGroup {
    Q_OBJECT
public:
    InterruptCommands(MainWindow& window, WindowCommands& commands);

    void mnuFullSet_Toggled(bool on);
    void mnuInterrupts_Click();

    // The option as the settings store has it (off when never set).
    static bool LoadFullSet();
    static void SaveFullSet(bool on);

private:
    void Apply(bool on);
    void NoteTaken();

    MainWindow& Window;
    InterruptsWindow* Inputs = nullptr;
    QTimer* Watch;
    std::uint32_t SeenTaken = 0;
};

} // namespace pelmora

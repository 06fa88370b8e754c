// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

#include <cstdint>

class QStatusBar;
class QTimer;
class QWidget;

namespace pelmora {

class InterruptsWindow;
class CodeAssistantPanel;
class SourceEditor;
struct MachineState;

// CPU > Full 8085 Instruction Set (remembered in the settings store, group
// "InstructionSet") and CPU > Interrupts..., the window of the inputs; and
// the status bar's note of each interrupt taken.
class InterruptCommands final : public CommandGroup {
    Q_OBJECT
public:
    // The note of an interrupt taken goes to statusBar; the inputs window
    // stands beside parent.
    InterruptCommands(MachineState& machine, SourceEditor& editor, CodeAssistantPanel& assistant,
                      QStatusBar& statusBar, WindowCommands& commands, QWidget* parent);

    void mnuFullSet_Toggled(bool on);
    void mnuInterrupts_Click();

    // The option as the settings store has it (off when never set).
    static bool LoadFullSet();
    static void SaveFullSet(bool on);

private:
    void Apply(bool on);
    void NoteTaken();

    MachineState& Machine;
    SourceEditor& Editor;
    CodeAssistantPanel& Assistant;
    QStatusBar& StatusBar;
    QWidget* Parent;
    InterruptsWindow* Inputs = nullptr;
    QTimer* Watch;
    std::uint32_t SeenTaken = 0;
};

} // namespace pelmora

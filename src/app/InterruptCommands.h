// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"
#include "processor/ProcessorModel.h"

#include <array>
#include <cstdint>

class QAction;
class QStatusBar;
class QTimer;
class QWidget;

namespace pelmora {

class InterruptsWindow;
class CodeAssistantPanel;
class SourceEditor;
struct MachineState;

// CPU > Processor, the three processor models as radio items (remembered in
// the settings store, group "InstructionSet", key "Model"), with CPU > Full
// 8085 Instruction Set as the shortcut to the middle one (checked in it; off
// is Classic); CPU > Interrupts..., the window of the inputs; and the status
// bar's note of each interrupt taken.
class InterruptCommands final : public CommandGroup {
    Q_OBJECT
public:
    // The note of an interrupt taken goes to statusBar; the inputs window
    // stands beside parent.
    InterruptCommands(MachineState& machine, SourceEditor& editor, CodeAssistantPanel& assistant,
                      QStatusBar& statusBar, WindowCommands& commands, QWidget* parent);

    void mnuFullSet_Toggled(bool on);
    void mnuInterrupts_Click();

    // The model as the settings store has it: its key "Model", else the
    // older key "Full" of the full set alone (Classic when never set).
    static ProcessorModel LoadModel();
    static void SaveModel(ProcessorModel model);
    // The full set on or off, as LoadModel and SaveModel see it.
    static bool LoadFullSet();
    static void SaveFullSet(bool on);

Q_SIGNALS:
    // The model changed: the flag panel shows K and V, or no longer does.
    void ModelChanged();

private:
    void Choose(ProcessorModel model);
    void Apply(ProcessorModel model);
    void NoteTaken();

    MachineState& Machine;
    SourceEditor& Editor;
    CodeAssistantPanel& Assistant;
    QStatusBar& StatusBar;
    QWidget* Parent;
    InterruptsWindow* Inputs = nullptr;
    QTimer* Watch;
    std::uint32_t SeenTaken = 0;
    std::array<QAction*, 3> ModelItems{};
};

} // namespace pelmora

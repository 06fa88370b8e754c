// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ToolsCommands.h"

#include "aids/AidsCommands.h"
#include "aids/CodeAssistantPanel.h"
#include "editor/SourceEditor.h"

namespace pelmora {

// Ties three commands to the tools behind them. The handlers hold no logic of their own: each
// passes the shared toolkit, the editor or the assistant panel on to the tool.
ToolsCommands::ToolsCommands(SourceEditor& editor, CodeAssistantPanel& assistant, Toolkit& toolkit,
                             WindowCommands& commands, QObject* parent)
    : CommandGroup(commands, parent), Editor(editor), Assistant(assistant), Tk(toolkit) {
    Handle(CommandId::Calculator, this, &ToolsCommands::mnuCalculator_Click);
    Handle(CommandId::DelayDesigner, this, &ToolsCommands::cmdDelay_Click);
    Handle(CommandId::CodeAssistant, this, &ToolsCommands::cmdCodeAssistant_Click);
}

void ToolsCommands::mnuCalculator_Click() {
    StartCalculator(Tk);
}

void ToolsCommands::cmdDelay_Click() {
    // The designer gets a callback, not the editor. The label count is a member, so it outlives a
    // single opening.
    RunDelayDesigner(Tk, DelayLabelCount,
                     [this](const QString& text) { Editor.ReplaceSelection(text); });
}

void ToolsCommands::cmdCodeAssistant_Click() {
    Assistant.cmdCodeAssistant_Click();
}

} // namespace pelmora

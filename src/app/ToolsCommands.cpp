// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ToolsCommands.h"

#include "aids/AidsCommands.h"
#include "aids/CodeAssistantPanel.h"
#include "app/CommandButton.h"
#include "app/MainWindow.h"

#include <QAction>

namespace pelmora {

ToolsCommands::ToolsCommands(MainWindow& window, WindowCommands& commands, Toolkit& toolkit,
                             QWidget* buttonRow)
    : CommandGroup(commands, &window), Window(window), Tk(toolkit) {
    Handle(CommandId::Calculator, this, &ToolsCommands::mnuCalculator_Click);
    QAction* delay = Handle(CommandId::DelayDesigner, this, &ToolsCommands::cmdDelay_Click);
    QAction* codeAssistant =
        Handle(CommandId::CodeAssistant, this, &ToolsCommands::cmdCodeAssistant_Click);

    cmdCodeAssistant = AddButton(buttonRow, "cmdCodeAssistant", CodeAssistantPanel::StartCaption,
                                 {536, 8, 137, 25}, codeAssistant);
    cmdDelay = AddButton(buttonRow, "cmdDelay", QStringLiteral("&Delay Designer"),
                         {672, 8, 113, 25}, delay);
}

void ToolsCommands::mnuCalculator_Click() {
    StartCalculator(Tk);
}

void ToolsCommands::cmdDelay_Click() {
    RunDelayDesigner(Tk, DelayLabelCount,
                     [this](const QString& text) { Window.InsertIntoSource(text); });
}

void ToolsCommands::cmdCodeAssistant_Click() {
    Window.Assistant().cmdCodeAssistant_Click();
}

} // namespace pelmora

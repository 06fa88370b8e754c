// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ToolsCommands.h"

#include "aids/AidsCommands.h"
#include "aids/CodeAssistantPanel.h"
#include "app/CommandButton.h"
#include "app/MainWindow.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Offers three programming aids as menu actions, two of them also as buttons built on the same
// actions. The handlers hold no logic of their own: the calculator and the Delay Designer are
// started through the toolkit, and the Code Assistant is passed on to the window's panel.
ToolsCommands::ToolsCommands(MainWindow& window, Toolkit& toolkit, QWidget* buttonRow)
    : CommandGroup(&window), Window(window), Tk(toolkit) {
    Calculator = AddCommand("mnuCalculator", QStringLiteral("C&alculator"), {}, this,
                            &ToolsCommands::mnuCalculator_Click);
    Delay = AddCommand("mnuDelay", QStringLiteral("&Delay Designer"), {}, this,
                       &ToolsCommands::cmdDelay_Click);
    CodeAssistant = AddCommand("mnuCodeAssistant", QStringLiteral("&Code Assistant"), {}, this,
                               &ToolsCommands::cmdCodeAssistant_Click);

    // The row goes on where Reset ends: 448 + 88 = 536, then 536 + 136 = 672, again with an
    // overlap of one.
    cmdCodeAssistant = AddButton(buttonRow, "cmdCodeAssistant", CodeAssistantPanel::StartCaption,
                                 {536, 8, 137, 25}, CodeAssistant);
    cmdDelay = AddButton(buttonRow, "cmdDelay", QStringLiteral("&Delay Designer"),
                         {672, 8, 113, 25}, Delay);
}

void ToolsCommands::PlaceInMenus(WindowMenus& menus) {
    menus.AddMenu("mnuTools", QStringLiteral("&Tools"))
        ->addActions({Calculator, Delay, CodeAssistant});
}

void ToolsCommands::mnuCalculator_Click() {
    StartCalculator(Tk);
}

void ToolsCommands::cmdDelay_Click() {
    // The count is a member, not a local, so that it outlasts a single use of the designer. The
    // text the designer hands back goes into the source through the callback.
    RunDelayDesigner(Tk, DelayLabelCount,
                     [this](const QString& text) { Window.InsertIntoSource(text); });
}

void ToolsCommands::cmdCodeAssistant_Click() {
    Window.Assistant().cmdCodeAssistant_Click();
}

} // namespace pelmora

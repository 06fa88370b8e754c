// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ButtonRow.h"

#include "aids/CodeAssistantPanel.h"
#include "app/CommandButton.h"
#include "app/WindowCommands.h"

#include <QAction>
#include <QRect>

namespace pelmora {

namespace {

// Builds the eight buttons at fixed places and ties each one to the QAction of its command. The
// helper makes one button, takes over the action's enabled state and follows later changes of it.
// The constructor calls it once for each button and then chains the tab order. A click goes
// through the action, except on Assemble, whose click is left unconnected here.
CommandButton* AddButton(QWidget* parent, const char* name, const QString& caption,
                         const QRect& where, QAction* action, bool clickTriggers = true) {
    auto* button = new CommandButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(where);
    // enabledChanged reports later changes only, so the present state is copied first; otherwise
    // the button of an action that is already disabled would start out enabled.
    button->setEnabled(action->isEnabled());
    QObject::connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    if (clickTriggers)
        QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

} // namespace

ButtonRow::ButtonRow(WindowCommands& commands, QWidget* row) : QObject(row) {
    using enum CommandId;
    cmdCompile = AddButton(row, "cmdCompile", QStringLiteral("&Assemble"), {8, 8, 89, 25},
                           commands.Action(Assemble), false);
    cmdSingleStep = AddButton(row, "cmdSingleStep", QStringLiteral("&Single Step"), {96, 8, 89, 25},
                              commands.Action(SingleStep));
    cmdRun =
        AddButton(row, "cmdRun", QStringLiteral("&Run"), {184, 8, 89, 25}, commands.Action(Run));
    cmdSlowRun = AddButton(row, "cmdSlowRun", QStringLiteral("S&low Run"), {272, 8, 89, 25},
                           commands.Action(SlowRun));
    cmdHalt =
        AddButton(row, "cmdHalt", QStringLiteral("S&top"), {360, 8, 89, 25}, commands.Action(Stop));
    cmdReset = AddButton(row, "cmdReset", QStringLiteral("R&eset"), {448, 8, 89, 25},
                         commands.Action(Reset));
    cmdCodeAssistant = AddButton(row, "cmdCodeAssistant", CodeAssistantPanel::StartCaption,
                                 {536, 8, 137, 25}, commands.Action(CodeAssistant));
    cmdDelay = AddButton(row, "cmdDelay", QStringLiteral("&Delay Designer"), {672, 8, 113, 25},
                         commands.Action(DelayDesigner));
    QWidget* const order[] = {cmdCompile, cmdSingleStep, cmdRun,           cmdSlowRun,
                              cmdHalt,    cmdReset,      cmdCodeAssistant, cmdDelay};
    // setTabOrder links one pair at a time, so the pairs go forward from the first button:
    // cmdCompile to cmdSingleStep, then cmdSingleStep to cmdRun, and so on up to cmdDelay.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace pelmora

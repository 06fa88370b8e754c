// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace pelmora {

class CommandButton;
class WindowCommands;

// The row of command buttons above the editor, in tab order. Each button
// stands for its command's action: enabled as the action is, a click
// triggers it, so the two can never disagree. Assemble's button does more
// than its menu item (it refreshes the grid): its group connects its click.
class ButtonRow final : public QObject {
    Q_OBJECT
public:
    ButtonRow(WindowCommands& commands, QWidget* row);

    CommandButton *cmdCompile, *cmdSingleStep, *cmdRun, *cmdSlowRun, *cmdHalt, *cmdReset,
        *cmdCodeAssistant, *cmdDelay;
};

} // namespace pelmora

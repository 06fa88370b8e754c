// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/WindowCommands.h"

#include <QObject>
#include <QRect>
#include <QString>

class QAction;
class QWidget;

namespace pelmora {

class CommandButton;

// A group of the main window's commands, in a file of its own. The menu
// table (app/core/MenuTable.cpp) declares every command and WindowCommands
// makes its action and places it; a group connects its handlers to its
// actions by id and makes the buttons of the row that stand for them. A
// command with a button binds the button to its action, so that the two can
// never disagree.
class CommandGroup : public QObject {
    Q_OBJECT
public:
    CommandGroup(WindowCommands& commands, QObject* parent) : QObject(parent), Commands(commands) {}

protected:
    // Runs handler when the command is chosen.
    template <class Receiver>
    QAction* Handle(CommandId id, Receiver* receiver, void (Receiver::*handler)()) {
        Commands.Connect(id, receiver, handler);
        return Commands.Action(id);
    }

    // The command's button in the row: enabled as its action is; a click
    // triggers the action. A command whose button does more than its menu
    // item (Assemble) connects the button's click itself instead.
    static CommandButton* AddButton(QWidget* parent, const char* name, const QString& caption,
                                    const QRect& where, QAction* action, bool clickTriggers = true);

    WindowCommands& Commands;
};

} // namespace pelmora

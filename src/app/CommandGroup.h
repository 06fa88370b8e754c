// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/WindowCommands.h"

#include <QObject>

class QAction;

namespace pelmora {

// A group of the main window's commands, in a file of its own. The menu
// table (app/core/MenuTable.cpp) declares every command and WindowCommands
// makes its action and places it; a group connects its handlers to its
// actions by id, and receives only the services its commands use.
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

    WindowCommands& Commands;
};

} // namespace pelmora

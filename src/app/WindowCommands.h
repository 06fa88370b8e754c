// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/core/EnabledCommands.h"
#include "app/core/MenuTable.h"

#include <QAction>
#include <QObject>
#include <array>

class QMenu;
class QWidget;

namespace pelmora {

class AccessMenuBar;

// The window's commands as Qt sees them: one QAction per row of the menu
// table (its text, keys and object name from the row), the menus built from
// the table, and the enabled state of every action decided by
// EnabledCommands from the window's state. Command groups connect their
// handlers to the actions by id; they change the state, never an action's
// enabled flag.
class WindowCommands final : public QObject {
    Q_OBJECT
public:
    // Fills bar, whose window owns the menus.
    explicit WindowCommands(AccessMenuBar& bar);

    QAction* Action(CommandId id) const { return Actions[IndexOf(id)]; }
    // The menu of a Submenu row, for its group to fill.
    QMenu* Submenu(CommandId id) const { return Submenus[IndexOf(id)]; }
    QMenu* Menu(MenuId id) const { return Menus[static_cast<std::size_t>(id)]; }

    // Runs handler when the command is chosen (from its menu item, its keys
    // or a button bound to it).
    template <class Receiver>
    void Connect(CommandId id, Receiver* receiver, void (Receiver::*handler)()) {
        connect(Action(id), &QAction::triggered, receiver, handler);
    }

    const WindowState& State() const { return Now; }
    // Changes the state with change(state&) and applies the commands' rule.
    template <class Change> void Update(Change&& change) {
        WindowState next = Now;
        change(next);
        if (next == Now)
            return;
        Now = next;
        Apply();
    }

private:
    void BuildMenus(AccessMenuBar& bar);
    void Apply();

    std::array<QAction*, CommandCount> Actions{};
    std::array<QMenu*, CommandCount> Submenus{};
    std::array<QMenu*, 8> Menus{};
    WindowState Now;
};

} // namespace pelmora

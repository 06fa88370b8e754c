// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowCommands.h"

#include "app/AccessMenuBar.h"
#include "ui/AccessText.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace pelmora {

namespace {

// Turns the static menu table into live actions and menus and keeps their enabled flags true to
// the window state. The constructor first makes an action for each row, then BuildMenus places
// them under their titles, and Apply sets the flags; later changes reach Apply through Update.
QList<QKeySequence> KeysOf(const MenuRow& row) {
    QList<QKeySequence> keys;
    for (const char* key : row.Keys) {
        // Unused places in a row's key list are null and are skipped.
        if (key != nullptr)
            keys << QKeySequence::fromString(QString::fromLatin1(key), QKeySequence::PortableText);
    }
    return keys;
}

// The row buttons' commands switch in this order, Stop apart: it comes on
// before them when a run starts and goes off after them when it ends, so
// that the focus, leaving a button that goes off, finds Stop.
constexpr CommandId ButtonOrder[] = {
    CommandId::Assemble,      CommandId::SingleStep,    CommandId::SlowRun, CommandId::Run,
    CommandId::CodeAssistant, CommandId::DelayDesigner, CommandId::Reset,
};

} // namespace

WindowCommands::WindowCommands(AccessMenuBar& bar) : QObject(&bar) {
    QWidget* window = bar.parentWidget();
    for (const MenuRow& row : MenuRows()) {
        const QString text = QString::fromLatin1(row.Text);
        const QString name = QString::fromLatin1(row.Name);
        QAction* action = nullptr;
        if (row.Kind == CommandKind::Submenu) {
            auto* menu = new QMenu(text, window);
            menu->setObjectName(name);
            menu->setAccessibleName(SpokenCaption(text));
            Submenus[IndexOf(row.Id)] = menu;
            // A submenu is represented by its own menu action, so it has a place in Actions and is
            // enabled like any other command.
            action = menu->menuAction();
        } else {
            action = new QAction(text, this);
            action->setShortcuts(KeysOf(row));
            action->setCheckable(row.Kind == CommandKind::Toggle);
        }
        action->setObjectName(name);
        Actions[IndexOf(row.Id)] = action;
    }
    // Both calls look actions up by id, so they must follow the loop. Apply touches the action of
    // each id below CommandCount, so the table needs a row for every one.
    BuildMenus(bar);
    Apply();
}

void WindowCommands::BuildMenus(AccessMenuBar& bar) {
    for (const MenuTitle& title : MenuTitles()) {
        QMenu* menu = nullptr;
        // Rows of the Bar title get no menu; menu stays null and their actions go directly on the
        // bar.
        if (title.Menu != MenuId::Bar) {
            const QString text = QString::fromLatin1(title.Text);
            menu = bar.addMenu(text);
            menu->setObjectName(QString::fromLatin1(title.Name));
            menu->setAccessibleName(SpokenCaption(text));
            Menus[static_cast<std::size_t>(title.Menu)] = menu;
        }
        const MenuRow* last = nullptr;
        for (const MenuRow& row : MenuRows()) {
            if (row.Menu != title.Menu)
                continue;
            QAction* action = Action(row.Id);
            if (menu == nullptr) {
                bar.addAction(action);
                continue;
            }
            // A separator goes where the part changes between neighbouring rows of the same menu:
            // parts 1, 1, 2 give one, before the third row.
            if (last != nullptr && last->Part != row.Part)
                menu->addSeparator();
            if (row.Kind == CommandKind::Submenu)
                menu->addMenu(Submenu(row.Id));
            else
                menu->addAction(action);
            last = &row;
        }
    }
}

void WindowCommands::Apply() {
    const CommandSet on = EnabledCommands(Now);
    QAction* stop = Action(CommandId::Stop);
    // Only switching on happens here; switching off waits for the end of the function.
    if (on.Has(CommandId::Stop))
        stop->setEnabled(true);
    for (const CommandId id : ButtonOrder)
        Action(id)->setEnabled(on.Has(id));
    // Reaches the commands without a button. Those in ButtonOrder come by again with the same
    // value, which changes nothing.
    for (std::size_t i = 0; i < CommandCount; ++i) {
        const auto id = static_cast<CommandId>(i);
        if (id != CommandId::Stop)
            Actions[i]->setEnabled(on.Has(id));
    }
    if (!on.Has(CommandId::Stop))
        stop->setEnabled(false);
}

} // namespace pelmora

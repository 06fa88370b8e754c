// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <QRect>
#include <QString>

class QMenu;
class QWidget;

namespace pelmora {

class AccessMenuBar;
class CommandButton;

// The window's menu bar while the command groups fill it, in bar order. A
// group that adds to another group's menu finds it on the bar by its object
// name ("mnuCPU") and inserts before one of its items.
class WindowMenus {
public:
    explicit WindowMenus(AccessMenuBar& bar) : Bar(bar) {}

    // A new title at the end of the bar.
    QMenu* AddMenu(const char* name, const QString& caption);
    // An item on the bar itself, with no menu of its own.
    void AddToBar(QAction* action);
    // A menu already on the bar, by its object name ("mnuCPU").
    QMenu* Menu(const char* name) const;
    // The item of menu by its object name; null when it has none.
    static QAction* Item(const QMenu& menu, const char* name);
    // Where a part of the menu above the named item goes: before the
    // separator that opens the item's part, or before the item itself.
    static QAction* PartBefore(const QMenu& menu, const char* name);

    AccessMenuBar& Bar;
};

// A group of the main window's commands, in a file of its own. Each command
// is one QAction: its menu text, shortcut and enabled state. A command with
// a button binds the button to its action, so that the two can never
// disagree. The group creates its actions and buttons when it is made (the
// buttons in their place in the row) and puts its actions into the menus
// once the menu bar stands; a new feature adds its commands as a group of
// its own, or inserts them into a menu before an item of another group.
class CommandGroup : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void PlaceInMenus(WindowMenus& menus) = 0;

protected:
    // A command named name (the menu item's object name) that runs handler.
    template <class Receiver>
    QAction* AddCommand(const char* name, const QString& caption, const QKeySequence& shortcut,
                        Receiver* receiver, void (Receiver::*handler)()) {
        QAction* action = MakeAction(name, caption, shortcut);
        connect(action, &QAction::triggered, receiver, handler);
        return action;
    }

    // The command's button in the row: enabled as its action is; a click
    // triggers the action. A command whose button does more than its menu
    // item (Assemble) connects the button's click itself instead.
    static CommandButton* AddButton(QWidget* parent, const char* name, const QString& caption,
                                    const QRect& where, QAction* action, bool clickTriggers = true);

private:
    QAction* MakeAction(const char* name, const QString& caption, const QKeySequence& shortcut);
};

} // namespace pelmora

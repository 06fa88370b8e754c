// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandGroup.h"

#include "app/AccessMenuBar.h"
#include "app/CommandButton.h"
#include "ui/AccessText.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Builds the menus, actions and buttons that the command groups share. Object names are the link
// between groups: AddMenu and MakeAction set them, and Menu and Item search by them, so a menu
// must be added before another group can look it up.
QMenu* WindowMenus::AddMenu(const char* name, const QString& caption) {
    QMenu* menu = Bar.addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->setAccessibleName(SpokenCaption(caption));
    return menu;
}

void WindowMenus::AddToBar(QAction* action) {
    Bar.addAction(action);
}

QMenu* WindowMenus::Menu(const char* name) const {
    return Bar.findChild<QMenu*>(QString::fromLatin1(name));
}

QAction* WindowMenus::Item(const QMenu& menu, const char* name) {
    for (QAction* action : menu.actions()) {
        if (action->objectName() == QLatin1String(name))
            return action;
    }
    return nullptr;
}

QAction* WindowMenus::PartBefore(const QMenu& menu, const char* name) {
    const QList<QAction*> items = menu.actions();
    // A missing item gives -1 here and so null below, which makes QMenu::insertMenu append at the
    // end. With New, separator, Exit, the name of Exit gives index 2, and the separator at 1 is
    // returned.
    const qsizetype at = items.indexOf(Item(menu, name));
    if (at > 0 && items[at - 1]->isSeparator())
        return items[at - 1];
    return at >= 0 ? items[at] : nullptr;
}

QAction* CommandGroup::MakeAction(const char* name, const QString& caption,
                                  const QKeySequence& shortcut) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

CommandButton* CommandGroup::AddButton(QWidget* parent, const char* name, const QString& caption,
                                       const QRect& where, QAction* action, bool clickTriggers) {
    auto* button = new CommandButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(where);
    // enabledChanged reports only later changes, so the button must copy the present state first.
    button->setEnabled(action->isEnabled());
    connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    if (clickTriggers)
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandGroup.h"

#include "app/CommandButton.h"

#include <QAction>

namespace pelmora {

// Makes a button that mirrors a command's action: it takes the enabled state once, because the
// signal reports only later changes, then follows it. With clickTriggers false the click is left
// for the caller to connect.
CommandButton* CommandGroup::AddButton(QWidget* parent, const char* name, const QString& caption,
                                       const QRect& where, QAction* action, bool clickTriggers) {
    auto* button = new CommandButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(where);
    button->setEnabled(action->isEnabled());
    connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    if (clickTriggers)
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

} // namespace pelmora

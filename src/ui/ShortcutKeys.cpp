// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ShortcutKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QWidget>

namespace pelmora {

namespace {

constexpr auto KeepsKeys = "pelmoraKeepsEditKeys";

} // namespace

ShortcutKeys::ShortcutKeys(QWidget* window, const QList<QAction*>& actions, QObject* parent)
    : QObject(parent), Window(window) {
    for (QAction* action : actions)
        Actions.append(action);
    qApp->installEventFilter(this);
}

void ShortcutKeys::LeaveKeysTo(QWidget* field) {
    field->setProperty(KeepsKeys, true);
}

bool ShortcutKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    // The menu bar, while it has the keyboard, keeps these keys from the editor too.
    if (static_cast<QWidget*>(watched)->window() != Window || qobject_cast<QMenuBar*>(watched) ||
        qobject_cast<QLineEdit*>(watched) || watched->property(KeepsKeys).toBool())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (const QPointer<QAction>& action : Actions) {
        if (action && action->shortcut() == pressed) {
            // Not accepted: the key goes on to the action's shortcut.
            event->ignore();
            return true;
        }
    }
    return false;
}

} // namespace pelmora

#include "app/AccessMenuBar.h"

#include "app/CommandButton.h"

#include <QAction>
#include <QShortcut>
#include <QShortcutEvent>

namespace pelmora {

AccessMenuBar::AccessMenuBar(QWidget* parent) : QMenuBar(parent) {
    setObjectName(QStringLiteral("menuBar"));
    setAccessibleName(QStringLiteral("Menu bar"));
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName(QStringLiteral("menuBarKey"));
    connect(f10, &QShortcut::activated, this, &AccessMenuBar::OpenFirstMenu);
}

void AccessMenuBar::GiveAccessLetter(CommandButton* button) {
    Buttons.append(button);
}

void AccessMenuBar::OpenFirstMenu() {
    for (QAction* action : actions()) {
        if (action->isVisible() && action->menu()) {
            setActiveAction(action);
            return;
        }
    }
}

bool AccessMenuBar::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
        for (const QPointer<CommandButton>& button : Buttons) {
            if (button && !key.isEmpty() && key == QKeySequence::mnemonic(button->text())) {
                button->PressByAccessLetter();
                return true;
            }
        }
    }
    return QMenuBar::event(event);
}

} // namespace pelmora

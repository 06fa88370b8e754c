// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandButton.h"

#include "ui/AccessText.h"

#include <QEvent>
#include <QShortcutEvent>

namespace pelmora {

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(parent) {
    SetCaption(caption);
}

void CommandButton::SetCaption(const QString& caption) {
    setText(caption);
    setAccessibleName(SpokenCaption(caption));
}

void CommandButton::PressByAccessLetter() {
    if (isEnabled() && isVisible())
        animateClick();
}

bool CommandButton::event(QEvent* event) {
    // A letter shared with a menu title reaches us marked ambiguous, and a
    // plain button would then only take the focus. The button wins instead.
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (shortcut->isAmbiguous()) {
            PressByAccessLetter();
            return true;
        }
    }
    return QPushButton::event(event);
}

} // namespace pelmora

/*
 * Keeps a push button and one menu action in step: Mirror copies the enabled state when the action
 * is attached, and changeEvent copies it again at each later change.
 */
#include "panel/CommandButton.h"

#include <QAction>
#include <QEvent>

namespace pelmora {

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(parent) {
    SetCaption(caption);
}

void CommandButton::SetCaption(const QString& caption) {
    setText(caption);
    QString name = caption;
    setAccessibleName(name.remove(QLatin1Char('&')));
}

void CommandButton::Mirror(QAction* action) {
    MenuItem = action;
    // A null action ends the mirroring.
    if (MenuItem)
        MenuItem->setEnabled(isEnabled());
}

void CommandButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && MenuItem)
        MenuItem->setEnabled(isEnabled());
}

} // namespace pelmora

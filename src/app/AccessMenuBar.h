#pragma once

#include <QList>
#include <QMenuBar>
#include <QPointer>

namespace pelmora {

class CommandButton;

// The window's menu bar. Some command buttons share their access letter with
// a menu title (Alt+A: Assemble and About, Alt+C, Alt+E, Alt+T); left alone,
// Qt would treat each such key as ambiguous and run neither. Here the button
// always wins: its letter presses it (or does nothing while it is disabled),
// and those menus open with F10 and the arrow keys, or with the mouse.
class AccessMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit AccessMenuBar(QWidget* parent);

    void GiveAccessLetter(CommandButton* button);
    // F10: opens the first menu; Left and Right then move through the others.
    void OpenFirstMenu();

protected:
    bool event(QEvent* event) override;

private:
    QList<QPointer<CommandButton>> Buttons;
};

} // namespace pelmora

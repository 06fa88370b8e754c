// SPDX-License-Identifier: GPL-3.0-or-later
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
//
// While the bar has the keyboard (after F10 or a tap of Alt) every key is
// the bar's: none reaches the editor or another control, and the window's
// shortcuts wait. Escape, F10 or a chosen item gives the keyboard back.
class AccessMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit AccessMenuBar(QWidget* parent);

    void GiveAccessLetter(CommandButton* button);
    // F10: the bar takes the keyboard and opens the first menu; Left and
    // Right then move through every title, About included.
    void OpenFirstMenu();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    // The bar has the keyboard and a title is active.
    bool HoldsKeyboard() const;
    // Once no title is active and no menu open, the keyboard goes back to
    // the control that had it before F10.
    void CheckKeyboardLater();
    void GiveBackKeyboard();
    void Leave();
    bool MenuOpen() const;

    QList<QPointer<CommandButton>> Buttons;
    // F10 took the keyboard from ReturnTo (null when nothing had it).
    bool TookKeyboard = false;
    QPointer<QWidget> ReturnTo;
    bool CheckPending = false;
    // Alt went down while the bar had the keyboard, with no key since.
    bool AltDown = false;
};

} // namespace pelmora

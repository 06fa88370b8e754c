// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AccessMenuBar.h"

#include "app/CommandButton.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTimer>
#include <utility>

namespace pelmora {

namespace {

bool IsAltTap(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Alt || key.key() == Qt::Key_Meta) &&
           (key.modifiers() & ~(Qt::KeypadModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

bool IsModifierKey(int key) {
    return key == Qt::Key_Alt || key == Qt::Key_AltGr || key == Qt::Key_Meta ||
           key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Super_L ||
           key == Qt::Key_Super_R;
}

} // namespace

AccessMenuBar::AccessMenuBar(QWidget* parent) : QMenuBar(parent) {
    setObjectName(QStringLiteral("menuBar"));
    setAccessibleName(QStringLiteral("Menu bar"));
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setObjectName(QStringLiteral("menuBarKey"));
    connect(f10, &QShortcut::activated, this, &AccessMenuBar::OpenFirstMenu);
    connect(this, &QMenuBar::triggered, this, &AccessMenuBar::CheckKeyboardLater);
}

void AccessMenuBar::GiveAccessLetter(CommandButton* button) {
    Buttons.append(button);
}

void AccessMenuBar::OpenFirstMenu() {
    QAction* first = nullptr;
    for (QAction* action : actions()) {
        if (action->isVisible() && action->menu()) {
            first = action;
            break;
        }
    }
    if (!first)
        return;
    // The bar holds the keyboard as a tap of Alt makes it do, so that a
    // title without a menu (About) still gets the keys that reach it.
    if (!hasFocus()) {
        QWidget* focus = QApplication::focusWidget();
        ReturnTo = focus && focus->window() == window() ? focus : nullptr;
        TookKeyboard = true;
        setFocus(Qt::MenuBarFocusReason);
    }
    setActiveAction(first);
}

bool AccessMenuBar::HoldsKeyboard() const {
    return hasFocus() && activeAction();
}

bool AccessMenuBar::MenuOpen() const {
    for (QAction* action : actions()) {
        if (action->menu() && action->menu()->isVisible())
            return true;
    }
    return false;
}

bool AccessMenuBar::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Shortcut: {
        const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
        for (const QPointer<CommandButton>& button : Buttons) {
            if (button && !key.isEmpty() && key == QKeySequence::mnemonic(button->text())) {
                button->PressByAccessLetter();
                return true;
            }
        }
        break;
    }
    case QEvent::ShortcutOverride: {
        // The window's shortcuts (Ctrl+V, F5, a button's Alt letter) wait
        // while the bar has the keyboard: the key comes here instead.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!HoldsKeyboard())
            break;
        if (IsAltTap(*key)) {
            // After F10 a tap of Alt leaves the bar; after a tap of Alt, Qt
            // sees to it.
            if (!TookKeyboard)
                break;
            AltDown = true;
        } else if (IsModifierKey(key->key())) {
            break;
        } else {
            AltDown = false;
        }
        event->accept();
        return true;
    }
    case QEvent::KeyRelease:
        if (AltDown && IsAltTap(*static_cast<QKeyEvent*>(event))) {
            AltDown = false;
            Leave();
            return true;
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        CheckKeyboardLater();
        break;
    default:
        break;
    }
    return QMenuBar::event(event);
}

void AccessMenuBar::keyPressEvent(QKeyEvent* event) {
    const bool held = HoldsKeyboard();
    if (event->key() != Qt::Key_Alt && event->key() != Qt::Key_Meta)
        AltDown = false;
    if (held && event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier)
        Leave(); // F10 again
    else
        QMenuBar::keyPressEvent(event);
    // A key the bar has no use for goes nowhere else: not to the window,
    // whose Tab would move the focus, nor to the control that had the keys.
    if (held)
        event->accept();
    CheckKeyboardLater();
}

void AccessMenuBar::Leave() {
    // As Escape on a title: no title active, the keyboard given back.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QMenuBar::keyPressEvent(&escape);
    CheckKeyboardLater();
}

void AccessMenuBar::actionEvent(QActionEvent* event) {
    QMenuBar::actionEvent(event);
    if (event->type() == QEvent::ActionAdded && event->action()->menu())
        connect(event->action()->menu(), &QMenu::aboutToHide, this,
                &AccessMenuBar::CheckKeyboardLater, Qt::UniqueConnection);
}

void AccessMenuBar::CheckKeyboardLater() {
    // Qt settles which title is active only after the key, the click or the
    // closing menu has been handled.
    if (!TookKeyboard || CheckPending)
        return;
    CheckPending = true;
    QTimer::singleShot(0, this, &AccessMenuBar::GiveBackKeyboard);
}

void AccessMenuBar::GiveBackKeyboard() {
    CheckPending = false;
    if (!TookKeyboard || activeAction() || MenuOpen())
        return;
    TookKeyboard = false;
    const QPointer<QWidget> to = std::exchange(ReturnTo, nullptr);
    // A click elsewhere has already put the focus where the user wants it.
    if (window()->focusWidget() != this)
        return;
    if (to && to->isVisible() && to->isEnabled())
        to->setFocus(Qt::MenuBarFocusReason);
    else
        clearFocus();
}

} // namespace pelmora

#pragma once

#include <QPushButton>

class QAction;

namespace pelmora {

// A command button whose menu item follows its enabled state at every
// moment, so a menu shortcut can never start a command the button forbids.
// The button stays the one place that decides: code enables or disables the
// button, the action copies it.
//
// Its access letter always presses it, even when a menu title of the window
// uses the same letter (see AccessMenuBar).
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    CommandButton(const QString& caption, QWidget* parent);
    void Mirror(QAction* action);
    // A new caption; the accessible name follows it, without the "&".
    void SetCaption(const QString& caption);
    // What the access letter does: a click, when the button is usable.
    void PressByAccessLetter();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QAction* MenuItem = nullptr;
};

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

namespace pelmora {

// A button of the main window's row. Its command's action decides whether
// it is enabled (see CommandGroup::AddButton).
//
// Its access letter always presses it, even when a menu title of the window
// uses the same letter (see AccessMenuBar).
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    CommandButton(const QString& caption, QWidget* parent);
    // A new caption; the accessible name follows it, without the "&".
    void SetCaption(const QString& caption);
    // What the access letter does: a click, when the button is usable.
    void PressByAccessLetter();

protected:
    bool event(QEvent* event) override;
};

} // namespace pelmora

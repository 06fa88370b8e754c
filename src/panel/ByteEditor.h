// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace pelmora {

// The grid's in-place editor (txtEdit): a borderless box that lets only
// hexadecimal digits and Backspace in, at most two digits, and reports every
// key release so the byte can follow each keystroke. Up and Down are kept
// from the grid: they move the row on their release. Escape hands the keys
// back to the grid.
class ByteEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit ByteEditor(QWidget* parent);

Q_SIGNALS:
    void KeyReleased(int key);
    void Escaped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // The key of the last press this editor saw, until its release.
    int PressedKey = 0;
};

} // namespace pelmora

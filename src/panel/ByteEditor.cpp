// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/ByteEditor.h"

#include "panel/core/GridLayout.h"

#include <QKeyEvent>

namespace pelmora {

ByteEditor::ByteEditor(QWidget* parent) : QLineEdit(QStringLiteral("00"), parent) {
    setObjectName(QStringLiteral("txtEdit"));
    setAccessibleName(QStringLiteral("Byte editor"));
    setFrame(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ByteEditor::keyPressEvent(QKeyEvent* event) {
    PressedKey = event->key();
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Q_EMIT Escaped();
        return;
    }
    // X11 gives Delete the text DEL (127): an editing key, not a character.
    const QString text = event->text();
    const char16_t code = text.isEmpty() ? 0 : text[0].unicode();
    const bool typed = text.size() == 1 && !(event->modifiers() & Qt::ControlModifier) &&
                       ((code >= 32 && code != 127) || code == 8);
    if (typed) {
        const auto kept = static_cast<std::size_t>(this->text().size() - selectedText().size());
        if (!ByteEditorAccepts(kept, code)) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void ByteEditor::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    event->accept();
    // An arrow pressed on the grid opened this editor; its release here has
    // already moved the row once and must not move it again.
    int key = event->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && key != PressedKey)
        key = Qt::Key_unknown;
    PressedKey = 0;
    Q_EMIT KeyReleased(key);
}

void ByteEditor::focusInEvent(QFocusEvent* event) {
    PressedKey = 0;
    QLineEdit::focusInEvent(event);
}

} // namespace pelmora

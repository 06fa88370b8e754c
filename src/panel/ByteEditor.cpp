#include "panel/ByteEditor.h"

#include "panel/GridLayout.h"

#include <QKeyEvent>

namespace pelmora {

ByteEditor::ByteEditor(QWidget* parent) : QLineEdit(QStringLiteral("00"), parent) {
    setObjectName(QStringLiteral("txtEdit"));
    setAccessibleName(QStringLiteral("Byte editor"));
    setFrame(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ByteEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Q_EMIT Escaped();
        return;
    }
    const QString text = event->text();
    const bool typed = text.size() == 1 && !(event->modifiers() & Qt::ControlModifier) &&
                       (text[0].unicode() >= 32 || text[0].unicode() == 8);
    if (typed) {
        const auto kept = static_cast<std::size_t>(this->text().size() - selectedText().size());
        if (!ByteEditorAccepts(kept, text[0].unicode())) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void ByteEditor::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    event->accept();
    Q_EMIT KeyReleased(event->key());
}

} // namespace pelmora

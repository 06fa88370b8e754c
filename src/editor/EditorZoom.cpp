// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditorZoom.h"

#include "editor/SourceEditor.h"
#include "ui/ProgramSettings.h"

#include <QWheelEvent>

namespace pelmora {

namespace {

// Sets the editor's font from its first point size and a clamped step. The zoom methods and
// Ctrl+wheel meet in Apply, which stores and announces a step only when it differs from the
// current one.
const QString ZoomKey = QStringLiteral("Editor/Zoom");

} // namespace

EditorZoom::EditorZoom(SourceEditor& editor, QObject* parent)
    : QObject(parent), Editor(editor), NormalPointSize(editor.font().pointSizeF()) {
    bool ok = false;
    // A stored value that is no number clears ok, and the zoom starts at step 0.
    const int saved = ProgramSettings().value(ZoomKey, 0).toInt(&ok);
    Current = ClampZoomStep(ok ? saved : 0);
    ApplyFont();
    // The text edit zooms on Ctrl+wheel by itself, past the range and
    // without a word to the settings: the wheel comes here first.
    Editor.viewport()->installEventFilter(this);
}

void EditorZoom::ZoomIn() {
    Apply(Current + 1);
}

void EditorZoom::ZoomOut() {
    Apply(Current - 1);
}

void EditorZoom::ResetZoom() {
    Apply(0);
}

void EditorZoom::Apply(int step) {
    const int next = ClampZoomStep(step);
    if (next == Current)
        return;
    Current = next;
    ApplyFont();
    ProgramSettings().setValue(ZoomKey, Current);
    Q_EMIT StepChanged(Current);
}

void EditorZoom::ApplyFont() {
    QFont font = Editor.font();
    // Worked out from the first size, not the current one, so repeated steps add up no rounding.
    font.setPointSizeF(ZoomedPointSize(NormalPointSize, Current));
    Editor.setFont(font);
}

bool EditorZoom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return false;
    if (const int steps = Wheel.Add(wheel->angleDelta().y()); steps != 0)
        Apply(Current + steps);
    // Taken even when no step came of it, or the text edit would zoom by itself.
    wheel->accept();
    return true;
}

} // namespace pelmora

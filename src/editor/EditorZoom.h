// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/core/ZoomSteps.h"

#include <QObject>

namespace pelmora {

class SourceEditor;

// The source editor's zoom: the size of the editor's own font (whatever
// draws beside the text and follows that font follows the zoom), Ctrl+wheel
// over the text, and the step kept in the settings ("Editor/Zoom") for the
// next start.
class EditorZoom : public QObject {
    Q_OBJECT
public:
    // Applies the step the settings hold.
    EditorZoom(SourceEditor& editor, QObject* parent);

    void ZoomIn();
    void ZoomOut();
    void ResetZoom();
    int Step() const { return Current; }

Q_SIGNALS:
    void StepChanged(int step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply(int step);
    void ApplyFont();

    SourceEditor& Editor;
    double NormalPointSize;
    int Current = 0;
    WheelSteps Wheel;
};

} // namespace pelmora

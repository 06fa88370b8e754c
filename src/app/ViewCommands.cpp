// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ViewCommands.h"

#include "editor/EditorZoom.h"
#include "editor/SourceEditor.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Connects the zoom commands straight to an EditorZoom that this object owns, and turns its
// current step into the two flags that enable Zoom In and Zoom Out.
ViewCommands::ViewCommands(SourceEditor& editor, WindowCommands& commands, QObject* parent)
    : CommandGroup(commands, parent), Zoomed(new EditorZoom(editor, this)) {
    Handle(CommandId::ZoomIn, Zoomed, &EditorZoom::ZoomIn);
    Handle(CommandId::ZoomOut, Zoomed, &EditorZoom::ZoomOut);
    Handle(CommandId::ZoomReset, Zoomed, &EditorZoom::ResetZoom);
    connect(Zoomed, &EditorZoom::StepChanged, this, &ViewCommands::UpdateEnabled);
    UpdateEnabled();
}

void ViewCommands::UpdateEnabled() {
    const int step = Zoomed->Step();
    Commands.Update([step](WindowState& s) {
        // With the step at MaxZoomStep, Zoom In goes off and Zoom Out stays on, provided the range
        // is not empty.
        s.CanZoomIn = step < MaxZoomStep;
        s.CanZoomOut = step > MinZoomStep;
    });
}

} // namespace pelmora

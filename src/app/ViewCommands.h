// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

namespace pelmora {

class EditorZoom;
class SourceEditor;

// The View menu: the source editor's zoom (Ctrl++ or Ctrl+=, Ctrl+-,
// Ctrl+0; Ctrl+wheel over the text does the same), kept for the next start.
class ViewCommands final : public CommandGroup {
    Q_OBJECT
public:
    ViewCommands(SourceEditor& editor, WindowCommands& commands, QObject* parent);

private:
    // Zoom In and Zoom Out are off at the ends of the range.
    void UpdateEnabled();

    EditorZoom* Zoomed;
};

} // namespace pelmora

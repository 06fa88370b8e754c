// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panel/core/ColumnList.h"

#include <QFont>

namespace pelmora {

// The widths at which the grid's headers and widest cells show whole in a
// font: the texts' advances and the margins that the header style and the
// cell painter leave around them. headerMargin is the style's margin on each
// side of a header label.
class GridColumnWidths {
public:
    GridColumnWidths(const QFont& font, int headerMargin);

    int Width(const ColumnList& columns, int col) const;
    // The width of this many memory pairs and the port pair side by side.
    int Total(int memoryPairs) const;

private:
    int Address = 0;
    int Data = 0;
    int PortAddress = 0;
};

// The font at its own size, or the largest a quarter point smaller at a time
// (down to three quarters of it), at which memoryPairs memory pairs and the
// ports fit into room pixels. Wide fonts such as DejaVu need the step down
// to keep the ports in view at the window's base size.
QFont FitGridFont(const QFont& font, int headerMargin, int room, int memoryPairs);

} // namespace pelmora

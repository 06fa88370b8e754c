// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/core/WindowLayout.h"

namespace pelmora {

// Where a tool window (Interrupts, Help, Listing) opens: beside the main
// window on the main window's screen, right of it where there is room, else
// left of it. On a screen too small for either it lies over the main window's
// right-hand side, below the menu bar, so that the menus stay in reach. The
// result lies on the screen whenever the tool fits on it. All in pixels,
// frames included; menuBottom is the first row below the main window's menus.
PixelBox PlaceBeside(const PixelBox& main, int menuBottom, int width, int height,
                     const PixelBox& screen);

} // namespace pelmora

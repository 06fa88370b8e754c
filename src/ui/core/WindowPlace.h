// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/core/WindowLayout.h"

#include <optional>
#include <vector>

namespace pelmora {

// The place to restore a saved window at (its geometry before any
// maximising), given the screens' available areas now, or nothing when no
// screen still shows it: its top edge and 100 pixels of its title strip must
// lie on one screen, so the user can always take hold of it. A window larger
// than that screen is cut down to it, but never below minimum (the layout's
// smallest size).
std::optional<PixelBox> PlaceToRestore(const PixelBox& saved, const std::vector<PixelBox>& screens,
                                       const PixelBox& minimum);

} // namespace pelmora

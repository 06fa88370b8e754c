// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/WindowPlace.h"

#include <algorithm>

namespace pelmora {

namespace {

constexpr int GripWidth = 100;
constexpr int GripHeight = 16;

} // namespace

std::optional<PixelBox> PlaceToRestore(const PixelBox& saved, const std::vector<PixelBox>& screens,
                                       const PixelBox& minimum) {
    if (saved.Width <= 0 || saved.Height <= 0)
        return std::nullopt;
    for (const PixelBox& screen : screens) {
        // Enough of the title strip, just above the client area's top edge,
        // lies on this screen to be taken hold of.
        const int left = std::max(saved.X, screen.X);
        const int right = std::min(saved.X + saved.Width, screen.X + screen.Width);
        const bool topOnScreen =
            saved.Y >= screen.Y && saved.Y < screen.Y + screen.Height - GripHeight;
        if (right - left < std::min(GripWidth, saved.Width) || !topOnScreen)
            continue;
        PixelBox place = saved;
        place.Width = std::max(minimum.Width, std::min(saved.Width, screen.Width));
        place.Height = std::max(minimum.Height, std::min(saved.Height, screen.Height));
        return place;
    }
    return std::nullopt;
}

} // namespace pelmora

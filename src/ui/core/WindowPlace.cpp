// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/WindowPlace.h"

#include <algorithm>
#include <cstdint>

namespace pelmora {

namespace {

constexpr int GripWidth = 100;
constexpr int GripHeight = 16;

} // namespace

std::optional<PixelBox> PlaceToRestore(const PixelBox& saved, const std::vector<PixelBox>& screens,
                                       const PixelBox& minimum) {
    if (saved.Width <= 0 || saved.Height <= 0)
        return std::nullopt;
    // The saved values come from a file anyone may have edited: the sums are
    // taken wide, so that none of them can overflow.
    using Wide = std::int64_t;
    for (const PixelBox& screen : screens) {
        // Enough of the title strip, just above the client area's top edge,
        // lies on this screen to be taken hold of.
        const Wide left = std::max<Wide>(saved.X, screen.X);
        const Wide right = std::min(Wide{saved.X} + saved.Width, Wide{screen.X} + screen.Width);
        const bool topOnScreen =
            saved.Y >= screen.Y && Wide{saved.Y} < Wide{screen.Y} + screen.Height - GripHeight;
        if (right - left < std::min(GripWidth, saved.Width) || !topOnScreen)
            continue;
        PixelBox place = saved;
        place.Width = std::max(minimum.Width, std::min(saved.Width, screen.Width));
        place.Height = std::max(minimum.Height, std::min(saved.Height, screen.Height));
        // A window cut down to the screen keeps its grip on it too.
        const Wide grip = std::min(GripWidth, place.Width);
        place.X = static_cast<int>(std::clamp<Wide>(saved.X, Wide{screen.X} + grip - place.Width,
                                                    Wide{screen.X} + screen.Width - grip));
        return place;
    }
    return std::nullopt;
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/ToolPlace.h"

#include <algorithm>

namespace pelmora {

namespace {

// Tries the right of the main window, then its left, then a place over it, and returns the first
// that fits. The size is cut to the screen beforehand, so both side places share one height and Y;
// only the last place may shorten the tool.
constexpr long long Gap = 8;

// When low exceeds high, low wins; std::clamp would be undefined there.
int Clamp(long long value, long long low, long long high) {
    return static_cast<int>(std::max(low, std::min(value, high)));
}

} // namespace

PixelBox PlaceBeside(const PixelBox& main, int menuBottom, int width, int height,
                     const PixelBox& screen) {
    // Wide arithmetic: the boxes come from the window system, but a sum of
    // two large coordinates must not wrap.
    const long long left = screen.X;
    const long long top = screen.Y;
    const long long right = left + screen.Width;
    const long long bottom = top + screen.Height;
    const long long w = std::clamp<long long>(width, 1, std::max(1, screen.Width));
    const long long h = std::clamp<long long>(height, 1, std::max(1, screen.Height));
    const long long mainRight = static_cast<long long>(main.X) + main.Width;

    PixelBox place{0, 0, static_cast<int>(w), static_cast<int>(h)};
    place.Y = Clamp(main.Y, top, bottom - h);
    // With main at 0, 800 wide, a 300 wide tool spans 808 to 1108, which fits a 1200 wide screen.
    if (mainRight + Gap >= left && mainRight + Gap + w <= right) {
        place.X = static_cast<int>(mainRight + Gap);
        return place;
    }
    if (main.X - Gap - w >= left && main.X - Gap <= right) {
        place.X = static_cast<int>(main.X - Gap - w);
        return place;
    }
    place.X = Clamp(mainRight - w, left, right - w);
    // Shorter rather than over the menus.
    const long long clear = Clamp(std::max<long long>(menuBottom, main.Y), top, bottom - 1);
    // With clear at 50, bottom at 600 and h at 580, the height becomes 550.
    place.Height = static_cast<int>(std::min(h, bottom - clear));
    place.Y = Clamp(clear, top, bottom - place.Height);
    return place;
}

} // namespace pelmora

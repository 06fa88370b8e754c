// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

namespace pelmora {

// Layouts worked out in twips, 1/1440 inch: 15 to a pixel at 96 dpi. A
// position that is no whole number of pixels (the Code Assistant computes
// some) goes to the nearest pixel.
constexpr int TwipsToPixels(int twips) {
    return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15);
}

constexpr QRect TwipsRect(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

} // namespace pelmora

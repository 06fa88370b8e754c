// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Twips.h"

#include <gtest/gtest.h>
#include <utility>

namespace pelmora {
namespace {

// The Code Assistant computes positions that are no whole number of pixels
// (its captions start at 100 twips); they go to the nearest pixel, so that
// its buttons and captions stay where they were drawn.
TEST(Twips, NearestPixel) {
    const std::pair<int, int> cases[] = {{0, 0},   {7, 0},   {8, 1},      {15, 1},     {100, 7},
                                         {112, 7}, {113, 8}, {4575, 305}, {6120, 408}, {-100, -7}};
    for (const auto& [twips, pixels] : cases)
        EXPECT_EQ(TwipsToPixels(twips), pixels) << twips;
    EXPECT_EQ(TwipsRect(7200, 600, 4695, 3615), QRect(480, 40, 313, 241));
}

} // namespace
} // namespace pelmora

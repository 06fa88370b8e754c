// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/WindowLayout.h"

#include "ui/core/WindowPlace.h"

#include <climits>
#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(WindowLayoutTest, BaseSizeGivesTheFixedPlaces) {
    // Also when the area is asked to be smaller, and whatever the grid wants.
    for (const auto& [width, height, wanted] :
         {std::tuple{792, 554, 0}, {792, 554, 400}, {600, 400, 400}}) {
        const ClientPlaces p = LayOutClient(width, height, wanted);
        EXPECT_EQ(p.Editor, (PixelBox{8, 40, 465, 505}));
        EXPECT_EQ(p.Registers, (PixelBox{480, 40, 305, 129}));
        EXPECT_EQ(p.Memory, (PixelBox{480, 176, 305, 369}));
        EXPECT_EQ(p.AssistantX, 480);
        EXPECT_EQ(p.AssistantY, 40);
    }
}

TEST(WindowLayoutTest, GrowthGoesToTheEditorAndTheMemoryFrame) {
    struct Case {
        int Width, Height, Wanted;
        int EditorWidth, MemoryWidth;
    };
    const Case cases[] = {
        {992, 754, 0, 665, 305},    // the grid wants nothing more: all to the editor
        {992, 754, 355, 615, 355},  // the grid's columns fit in 50 more
        {992, 754, 1000, 565, 405}, // many columns: the grid takes half the growth
        {993, 554, 1000, 566, 405}, // an odd pixel goes to the editor
        {792, 900, 1000, 465, 305}, // taller only
    };
    for (const Case& c : cases) {
        const ClientPlaces p = LayOutClient(c.Width, c.Height, c.Wanted);
        const int taller = c.Height - 554;
        EXPECT_EQ(p.Editor, (PixelBox{8, 40, c.EditorWidth, 505 + taller})) << c.Width;
        // The right-hand column keeps the gap of 7 to the editor and ends 7
        // before the area's right edge.
        const int right = 8 + c.EditorWidth + 7;
        EXPECT_EQ(p.Registers, (PixelBox{right, 40, 305, 129})) << c.Width;
        EXPECT_EQ(p.Memory, (PixelBox{right, 176, c.MemoryWidth, 369 + taller})) << c.Width;
        EXPECT_EQ(p.Memory.X + p.Memory.Width, c.Width - 7) << c.Width;
        EXPECT_EQ(p.AssistantX, right);
    }
}

TEST(WindowPlaceTest, RestoredOnlyWhereAScreenShowsIt) {
    const std::vector<PixelBox> screens = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
    const PixelBox least{0, 0, 792, 600};
    struct Case {
        const char* Name;
        PixelBox Saved;
        std::optional<PixelBox> Restored;
    };
    const Case cases[] = {
        {"first screen", {100, 80, 900, 700}, PixelBox{100, 80, 900, 700}},
        {"second screen", {2000, 50, 900, 700}, PixelBox{2000, 50, 900, 700}},
        {"left mostly off the screen", {-150, 80, 900, 700}, PixelBox{-150, 80, 900, 700}},
        {"screen gone", {3400, 80, 900, 700}, std::nullopt},
        {"above every screen", {100, -400, 900, 700}, std::nullopt},
        {"below every screen", {100, 1100, 900, 700}, std::nullopt},
        {"larger than its screen", {1920, 0, 2000, 1500}, PixelBox{1920, 0, 1280, 1024}},
        {"never below the least size", {0, 0, 400, 300}, PixelBox{0, 0, 792, 600}},
        {"nothing saved", {0, 0, 0, 0}, std::nullopt},
        // Values of an edited settings file: no sum may overflow, and a
        // window cut down to its screen still shows its grip there.
        {"right edge past the int range", {2147448112, 80, 40000, 700}, std::nullopt},
        {"far left and wider than any screen",
         {-2147483000, 80, 2147483000 + 200, 700},
         PixelBox{100 - 1920, 80, 1920, 700}},
        {"every value at its limit", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, std::nullopt},
        {"left at the int minimum", {INT_MIN, 80, INT_MAX, 700}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceToRestore(c.Saved, screens, least), c.Restored) << c.Name;
    EXPECT_EQ(PlaceToRestore({100, 80, 900, 700}, {}, least), std::nullopt);
}

} // namespace
} // namespace pelmora

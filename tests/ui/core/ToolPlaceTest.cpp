// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/ToolPlace.h"

#include <climits>
#include <gtest/gtest.h>

namespace pelmora {
namespace {

// Tests where a tool window is put next to the main window: to the right, else to the left, else
// over it, and always kept within the screen. Each row gives the inputs of PlaceBeside and the box
// it must return. A separate test uses coordinates near the int limit, where only the bounds are
// checked.
struct Case {
    const char* Name;
    PixelBox Main;
    // A screen coordinate, not an offset from the window's top: with Main at y 700 it is 750.
    int MenuBottom;
    int Width, Height;
    PixelBox Screen;
    PixelBox Expected;
};

TEST(ToolPlaceTest, BesideTheMainWindowOnItsScreen) {
    const PixelBox wide{0, 0, 1600, 1000};
    // The gap is 8 pixels. First row: 0 + 800 + 8 = 808, and 808 + 300 fits in 1600. Second row:
    // 1508 + 300 does not fit, so 700 - 8 - 300 = 392.
    const Case cases[] = {
        {"right of it", {0, 0, 800, 600}, 50, 300, 200, wide, {808, 0, 300, 200}},
        {"left of it when the right is full",
         {700, 100, 800, 600},
         150,
         300,
         200,
         wide,
         {392, 100, 300, 200}},
        // Over its right-hand side, below the menus, when neither side has room.
        {"over it below the menus", {0, 0, 1500, 900}, 48, 300, 200, wide, {1200, 48, 300, 200}},
        {"raised to stay on the screen",
         {0, 700, 800, 300},
         750,
         300,
         500,
         wide,
         {808, 500, 300, 500}},
        // A second screen to the right: the place follows the main window.
        {"on the main window's screen",
         {1700, 0, 800, 600},
         40,
         300,
         200,
         {1600, 0, 1280, 1024},
         {2508, 0, 300, 200}},
        {"cut down to a small screen",
         {0, 0, 640, 480},
         30,
         900,
         700,
         {0, 0, 640, 480},
         {0, 30, 640, 450}},
    };
    for (const Case& c : cases) {
        const PixelBox place = PlaceBeside(c.Main, c.MenuBottom, c.Width, c.Height, c.Screen);
        EXPECT_EQ(place.X, c.Expected.X) << c.Name;
        EXPECT_EQ(place.Y, c.Expected.Y) << c.Name;
        EXPECT_EQ(place.Width, c.Expected.Width) << c.Name;
        EXPECT_EQ(place.Height, c.Expected.Height) << c.Name;
    }
}

TEST(ToolPlaceTest, HugeCoordinatesDoNotWrap) {
    const PixelBox screen{0, 0, 1600, 1000};
    const PixelBox place =
        PlaceBeside({INT_MAX - 10, INT_MAX - 10, 40000, 40000}, INT_MAX, 300, 200, screen);
    EXPECT_GE(place.X, 0);
    EXPECT_LE(place.X + place.Width, 1600);
    EXPECT_GE(place.Y, 0);
    EXPECT_LE(place.Y + place.Height, 1000);
}

} // namespace
} // namespace pelmora

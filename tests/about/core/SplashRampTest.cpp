// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/core/SplashRamp.h"

#include <gtest/gtest.h>
#include <string>

namespace pelmora {
namespace {

// Checks the stripes that SplashRampBands builds for a window height: ten pixels high, stacked
// from 0 down, with blue rising from 100 at the top towards 200. RampCase holds the height and the
// expected start and blue of the last stripe, and the parameterised test walks the whole list for
// each case. Two plain tests cover the rounding of one colour and the heights that give no
// stripes.
struct RampCase {
    int Height;
    int LastTop;
    std::uint8_t LastBlue;
};

class SplashRampBandsTest : public ::testing::TestWithParam<RampCase> {};

TEST_P(SplashRampBandsTest, RunsFromYellowToCreamInStripesOfTen) {
    const RampCase c = GetParam();
    const std::vector<RampBand> bands = SplashRampBands(c.Height);
    // front() and back() need at least one stripe, so an empty list ends the test here.
    ASSERT_FALSE(bands.empty());

    EXPECT_EQ(bands.front().Top, 0);
    EXPECT_EQ(bands.front().Colour, (RampColour{250, 250, 100}));
    EXPECT_EQ(bands.back().Top, c.LastTop);
    EXPECT_EQ(bands.back().Colour, (RampColour{250, 250, c.LastBlue}));
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].Top, static_cast<int>(i) * 10);
        EXPECT_EQ(bands[i].Height, 10);
        if (i > 0) { // the ramp never gets darker going down
            EXPECT_GE(bands[i].Colour.Blue, bands[i - 1].Colour.Blue);
        }
    }
    // The stripes cover the whole height.
    EXPECT_GE(bands.back().Top + bands.back().Height, c.Height);
}

// The last stripe starts at the height rounded down to a ten, so 260 and 200 get one that begins
// exactly on the bottom edge.
INSTANTIATE_TEST_SUITE_P(Heights, SplashRampBandsTest,
                         ::testing::Values(RampCase{260, 260, 200}, // bottom stripe is the cream
                                           RampCase{255, 250, 198}, // 100 + 100 * 250 / 255
                                           RampCase{200, 200, 200}, RampCase{7, 0, 100},
                                           RampCase{15, 10, 167}), // 166.67 rounds up
                         [](const ::testing::TestParamInfo<RampCase>& info) {
                             return "Height" + std::to_string(info.param.Height);
                         });

TEST(SplashRampColour, RoundsHalfwayBlueUp) {
    // 100 + 100 * 10 / 80 = 112.5
    EXPECT_EQ(SplashRampColour(10, 80).Blue, 113);
}

TEST(SplashRampBands, AnEmptyWindowHasNoStripes) {
    EXPECT_TRUE(SplashRampBands(0).empty());
    EXPECT_TRUE(SplashRampBands(-5).empty());
}

} // namespace
} // namespace pelmora

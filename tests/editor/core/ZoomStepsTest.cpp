// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/ZoomSteps.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(ZoomStepsTest, StepsArePointsWithinTheRange) {
    EXPECT_DOUBLE_EQ(ZoomedPointSize(11.25, 0), 11.25);
    EXPECT_DOUBLE_EQ(ZoomedPointSize(11.25, 3), 14.25);
    EXPECT_DOUBLE_EQ(ZoomedPointSize(11.25, -100), 11.25 + MinZoomStep);
    EXPECT_EQ(ClampZoomStep(MaxZoomStep + 1), MaxZoomStep);
    EXPECT_EQ(ClampZoomStep(MinZoomStep - 1), MinZoomStep);
    EXPECT_GT(ZoomedPointSize(11.25, MinZoomStep), 4.0);
}

TEST(WheelStepsTest, NotchesAndTheirPartsMakeWholeSteps) {
    WheelSteps wheel;
    EXPECT_EQ(wheel.Add(120), 1);
    EXPECT_EQ(wheel.Add(360), 3);
    EXPECT_EQ(wheel.Add(-120), -1);
    // A touchpad's parts of a notch add up.
    EXPECT_EQ(wheel.Add(50), 0);
    EXPECT_EQ(wheel.Add(50), 0);
    EXPECT_EQ(wheel.Add(50), 1);
    // What was left over does not count against a turn the other way.
    EXPECT_EQ(wheel.Add(-100), 0);
    EXPECT_EQ(wheel.Add(-20), -1);
}

} // namespace
} // namespace pelmora

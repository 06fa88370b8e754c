// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/AccessText.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

struct CaptionCase {
    const char* Caption;
    const char* Spoken;
};

class CaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionTest, SpokenText) {
    const CaptionCase& c = GetParam();
    EXPECT_EQ(CaptionWithoutMarker(c.Caption), c.Spoken);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, CaptionTest,
    ::testing::Values(CaptionCase{"&Assemble", "Assemble"}, CaptionCase{"S&low Run", "Slow Run"},
                      CaptionCase{"Start &Code Assistant", "Start Code Assistant"},
                      CaptionCase{"R&eset", "Reset"}, CaptionCase{"Clear", "Clear"},
                      CaptionCase{"", ""},
                      // "&&" is a plain ampersand, not a marker.
                      CaptionCase{"Load && &Go", "Load & Go"}, CaptionCase{"R&&D", "R&D"},
                      // A marker at the very end marks nothing.
                      CaptionCase{"Stop&", "Stop"}));

} // namespace
} // namespace pelmora

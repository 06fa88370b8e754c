// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Hex.h"

#include <gtest/gtest.h>
#include <utility>

namespace pelmora {
namespace {

// Checks the hex helpers both ways: numbers become upper-case text padded to two or four digits,
// and single characters become digit values, with -1 for anything else.
TEST(Hex, HexByteAndLong) {
    EXPECT_EQ(FormatHexByte(0), "00");
    EXPECT_EQ(FormatHexByte(10), "0A");
    EXPECT_EQ(FormatHexByte(255), "FF");
    EXPECT_EQ(FormatHexLong(15), "000F");
    EXPECT_EQ(FormatHexLong(256), "0100");
    EXPECT_EQ(FormatHexLong(0xFFF), "0FFF");
    EXPECT_EQ(FormatHexLong(65520), "FFF0");
    EXPECT_EQ(FormatHexLong(0x12345), "12345"); // written in full, never cut
}

TEST(Hex, DigitValuesInEitherCaseAndNothingElse) {
    // The neighbours of each digit range too: '/' ':' '@' 'G' '`' 'g'.
    const std::pair<char, int> cases[] = {{'0', 0},  {'9', 9},  {'A', 10}, {'F', 15},   {'a', 10},
                                          {'f', 15}, {'/', -1}, {':', -1}, {'@', -1},   {'G', -1},
                                          {'`', -1}, {'g', -1}, {' ', -1}, {'\xC1', -1}};
    for (const auto& [c, value] : cases) {
        // IsHexDigit has to agree with the sign of the value: 'f' gives 15 and true, 'g' gives -1
        // and false. '\xC1' is negative where char is signed.
        EXPECT_EQ(HexDigitValue(c), value) << c;
        EXPECT_EQ(IsHexDigit(c), value >= 0) << c;
    }
}

} // namespace
} // namespace pelmora

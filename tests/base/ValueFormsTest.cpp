// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ValueForms.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// Checks the forms in which a byte or word is displayed and the reading of a typed value back into
// bits. Signed forms are two's complement, so the word 8001h is 32769 - 65536 = -32767. A
// character is shown only for a printable byte.
TEST(ValueForms, ByteAndWordInEveryBase) {
    struct Case {
        std::uint8_t Value;
        const char* Description;
    };
    const Case cases[] = {
        {0x3C, "3Ch = 60 = +60 = 0011 1100b = '<'"}, {0x00, "00h = 0 = 0 = 0000 0000b"},
        {0x7F, "7Fh = 127 = +127 = 0111 1111b"}, // DEL is not printable
        {0x80, "80h = 128 = -128 = 1000 0000b"},     {0xFC, "FCh = 252 = -4 = 1111 1100b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeByte(c.Value), c.Description);
    const ValueForms w = FormsOfWord(0x8001);
    EXPECT_EQ(w.Hex, "8001");
    EXPECT_EQ(w.Signed, "-32767");
    EXPECT_EQ(w.Binary, "1000 0000 0000 0001");
    EXPECT_TRUE(w.Ascii.empty());
    EXPECT_EQ(DescribeByteAndWord(0x3C, 0x12),
              "3Ch = 60 = +60 = 0011 1100b = '<'; word 123Ch = 4668");
}

TEST(ValueForms, ParsesATypedValueInAnyBase) {
    struct Case {
        const char* Text;
        int Bits;
        std::optional<std::uint16_t> Value;
    };
    // An empty Value means refused. Eight bits take -128 to 255, and bare digits are hexadecimal.
    // A final b means binary only after binary digits: 10b is 2, while b alone is 0Bh and 12b is
    // refused.
    const Case cases[] = {
        {"3C", 8, 0x3C},         {"3ch", 8, 0x3C},   {"0x3C", 8, 0x3C}, {"60d", 8, 60},
        {"+60", 8, 60},          {"-4", 8, 0xFC},    {"-128", 8, 0x80}, {"-129", 8, {}},
        {"0011 1100b", 8, 0x3C}, {"10b", 8, 2},      {"AB", 8, 0xAB},   {"'<'", 8, 0x3C},
        {" 9000h ", 16, 0x9000}, {"-1", 16, 0xFFFF}, {"100", 8, {}},    {"256d", 8, {}},
        {"FFFF", 16, 0xFFFF},    {"10000", 16, {}},  {"", 8, {}},       {"x", 8, {}},
        {"12b", 8, {}},          {"b", 8, 0x0B},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseValue(c.Text, c.Bits), c.Value) << c.Text;
}

} // namespace
} // namespace pelmora

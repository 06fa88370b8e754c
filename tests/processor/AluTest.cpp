// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/Alu.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// The ALU computes the flags as the PSW's flag byte; these bytes are written
// out by hand from its layout S Z 0 AC 0 P 0 CY.
TEST(Alu, SignZeroParityAsTheFlagByte) {
    struct Case {
        std::uint8_t Value, Flags;
    };
    for (const Case c : {Case{0x00, 0x44}, Case{0x80, 0x80}, Case{0xFF, 0x84}, Case{0x01, 0x00},
                         Case{0x03, 0x04}, Case{0x7F, 0x00}}) {
        EXPECT_EQ(alu::WithSZP(0x00, c.Value), c.Flags) << int(c.Value);
        // AC and CY come through; old S, Z and P do not.
        EXPECT_EQ(alu::WithSZP(0xD5, c.Value), c.Flags | 0x11) << int(c.Value);
    }
}

// AC is set from a low-digit sum of 10, not 16; it says nothing about CY.
TEST(Alu, AuxiliaryCarryAtALowDigitSumOfTen) {
    struct Case {
        std::uint8_t A, V;
        bool Carry;
        std::uint8_t Sum, Flags;
    };
    const Case cases[] = {
        {0x08, 0x01, false, 0x09, 0x04}, // 9: no AC
        {0x05, 0x05, false, 0x0A, 0x14}, // 10: AC
        {0x09, 0x00, true, 0x0A, 0x14},  // 9 + carry
        {0xFF, 0x01, false, 0x00, 0x55}, // 16: AC, and CY from bit 7
        {0x80, 0x80, false, 0x00, 0x45}, // CY without AC
        {0x0F, 0x0F, true, 0x1F, 0x10},  // 31
    };
    for (const Case& c : cases) {
        const alu::Result r = alu::Add(c.A, c.V, c.Carry, 0x00);
        EXPECT_EQ(r.Value, c.Sum) << int(c.A) << "+" << int(c.V);
        EXPECT_EQ(r.F, c.Flags) << int(c.A) << "+" << int(c.V);
    }
}

} // namespace
} // namespace pelmora

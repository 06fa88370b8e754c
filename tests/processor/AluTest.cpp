// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/Alu.h"

#include <array>
#include <gtest/gtest.h>
#include <type_traits>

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

// A listener that keeps, per flag, the value the last reason gave it.
struct Heard {
    std::array<int, 256> Told{}; // by flag bit: -1 none, else 0 or 1
    Heard() { Told.fill(-1); }
    void operator()(const alu::Reason& r) {
        if (r.Flag != 0) // DAA's steps name no flag
            Told[r.Flag] = r.Value ? 1 : 0;
    }
    // Every flag told is what the byte holds; one not told kept its value.
    bool Agrees(std::uint8_t before, std::uint8_t after) const {
        for (const std::uint8_t flag : {FlagS, FlagZ, FlagAC, FlagP, FlagCY}) {
            const int expected = Told[flag] < 0 ? (before & flag) != 0 : Told[flag];
            if (expected != ((after & flag) != 0))
                return false;
        }
        return true;
    }
};

// What the functions tell a listener is what they return, for every operand,
// and listening changes nothing they return.
TEST(Alu, ReasonsAgreeWithTheFlagsReturned) {
    for (unsigned a = 0; a < 256; ++a) {
        const auto x = static_cast<std::uint8_t>(a);
        for (const std::uint8_t f :
             {std::uint8_t{0x00}, std::uint8_t{0x10}, std::uint8_t{0x11}, std::uint8_t{0xD5}}) {
            const auto unary = [&](const char* name, auto fn) {
                Heard h;
                const auto heard = fn(&h);
                const auto quiet = fn();
                ASSERT_TRUE(heard == quiet) << name << " " << a << " " << int(f);
                if constexpr (std::is_same_v<decltype(heard), const alu::Result>)
                    ASSERT_TRUE(h.Agrees(f, heard.F)) << name << " " << a << " " << int(f);
                else
                    ASSERT_TRUE(h.Agrees(f, heard)) << name << " " << a << " " << int(f);
            };
            unary("INR", [&](auto*... w) { return alu::Increment(x, f, w...); });
            unary("DCR", [&](auto*... w) { return alu::Decrement(x, f, w...); });
            unary("DAA", [&](auto*... w) { return alu::DecimalAdjust(x, f, w...); });
            unary("RLC", [&](auto*... w) { return alu::RotateLeft(x, f, w...); });
            unary("RRC", [&](auto*... w) { return alu::RotateRight(x, f, w...); });
            unary("RAL", [&](auto*... w) { return alu::RotateLeftThroughCarry(x, f, w...); });
            unary("RAR", [&](auto*... w) { return alu::RotateRightThroughCarry(x, f, w...); });
            unary("STC", [&](auto*... w) { return alu::SetCarry(f, w...); });
            unary("CMC", [&](auto*... w) { return alu::ComplementCarry(f, w...); });
            unary("POP PSW", [&](auto*... w) { return alu::FromFlagByte(x, w...); });
            for (unsigned b = 0; b < 256; ++b) {
                const auto v = static_cast<std::uint8_t>(b);
                for (const bool c : {false, true}) {
                    unary("ADD", [&](auto*... w) { return alu::Add(x, v, c, f, w...); });
                    unary("SUB", [&](auto*... w) { return alu::Subtract(x, v, c, f, w...); });
                }
                unary("CMP", [&](auto*... w) { return alu::Compare(x, v, f, w...); });
                unary("ANA", [&](auto*... w) { return alu::And(x, v, f, w...); });
                unary("XRA", [&](auto*... w) { return alu::Xor(x, v, f, w...); });
                unary("ORA", [&](auto*... w) { return alu::Or(x, v, f, w...); });
            }
        }
    }
}

} // namespace
} // namespace pelmora

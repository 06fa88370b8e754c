// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/Alu.h"
#include "processor/FlagByte.h"

#include <array>
#include <cstdint>
#include <type_traits>

// The arithmetic of the 8085 as the chip computes it (the chip model), as
// pure functions on the flag byte like those of Alu.h. Where it differs from
// the classic rules:
//   - AC is the carry out of bit 3: of the addition for ADD, ADC, INR and
//     DAA's correction, of the addition of the complement for SUB, SBB, CMP
//     and DCR; ANA sets it (the 8085's rule, not the 8080's), XRA and ORA
//     clear it.
//   - DAA decides both of its steps on the A it is given and sets S, Z, P,
//     CY and AC from its result every time.
//   - V (bit 1) is the signed overflow of an 8-bit addition or subtraction,
//     or of DAD's 16-bit addition; K (bit 5) is V xor S after arithmetic,
//     and after INX and DCX says whether the pair wrapped.
// Where published sources disagree, these functions follow the reading of a
// die analysis of the chip, each named where it applies.

namespace pelmora::alu::chip {

namespace detail {
// The flag tables of the chip in one array, so that an instruction that
// looks in two of them needs one base address: at 0, S, Z, P and K = S of
// each value (its flags when there is no overflow); at AddCarries and
// SubtractCarries, the flags of the carries of an addition or subtraction.
//
// An 8-bit addition x + y + c leaves its carries in x ^ y ^ sum: bit n is
// the carry into bit n, bit 8 the carry out. AC, V and CY are read from bits
// 4 to 8 of that word (AC the carry into bit 4, V the carries into and out of
// bit 7 differing, CY the carry out) with one lookup, which also turns K
// over on an overflow: the flags of an addition cost what the classic ones
// do. A subtraction is an addition of the complement whose CY is the
// complement of the carry out.
inline constexpr unsigned AddCarries = 256;
inline constexpr unsigned SubtractCarries = 256 + 32;

constexpr std::array<std::uint8_t, 256 + 64> BuildFlagTables() {
    std::array<std::uint8_t, 256 + 64> table{};
    for (unsigned v = 0; v < 256; ++v)
        table[v] = static_cast<std::uint8_t>(alu::detail::SignZeroParity[v] |
                                             ((v & 0x80) != 0 ? FlagK : 0));
    for (unsigned carries = 0; carries < 32; ++carries) {
        const bool ac = (carries & 1) != 0;
        const bool out = (carries & 16) != 0;
        const bool overflow = ((carries >> 3 ^ carries >> 4) & 1) != 0;
        const auto common =
            static_cast<std::uint8_t>((ac ? FlagAC : 0) | (overflow ? FlagV | FlagK : 0));
        table[AddCarries + carries] = static_cast<std::uint8_t>(common | (out ? FlagCY : 0));
        table[SubtractCarries + carries] = static_cast<std::uint8_t>(common | (out ? 0 : FlagCY));
    }
    return table;
}
inline constexpr std::array<std::uint8_t, 256 + 64> FlagTables = BuildFlagTables();

constexpr std::uint8_t SignZeroParityK(unsigned v) {
    return FlagTables[v];
}

// The flags of sum = x + y (+ a carry in), x and y bytes; carries is
// AddCarries or SubtractCarries.
constexpr std::uint8_t FlagsOfSum(unsigned x, unsigned y, unsigned sum, unsigned carries) {
    return static_cast<std::uint8_t>(FlagTables[sum & 0xFF] ^
                                     FlagTables[carries + ((x ^ y ^ sum) >> 4 & 31)]);
}
} // namespace detail

// S, Z and P of r, V as given, K = V xor S; AC and CY clear. An overflow
// sets V and turns K over: one lookup and one xor.
constexpr std::uint8_t Arithmetic(std::uint8_t r, bool overflow) {
    return static_cast<std::uint8_t>(detail::SignZeroParityK(r) ^ (overflow ? FlagV | FlagK : 0));
}

constexpr std::uint8_t Bit(bool on, std::uint8_t flag) {
    return on ? flag : std::uint8_t{0};
}

// Placed in the arm of an if, keeps the compiler from turning it into a
// select: a branch the processor predicts lets the code after it go on
// without waiting for the condition's inputs (DAA's new A for the flags
// before it), where a select waits for them.
[[gnu::always_inline]] constexpr void KeepBranch() {
    if (!std::is_constant_evaluated())
        asm("");
}

// ADD, ADC, ADI, ACI.
constexpr Result Add(std::uint8_t a, std::uint8_t v, bool carryIn) {
    const auto sum = static_cast<unsigned>(a + v + (carryIn ? 1 : 0));
    return {static_cast<std::uint8_t>(sum), detail::FlagsOfSum(a, v, sum, detail::AddCarries)};
}

// SUB, SBB, SUI, SBI, CMP, CPI: A plus the complement of v plus the
// complement of the borrow; CY is the borrow, the complement of the carry
// out of bit 7, and AC the carry out of bit 3 (so that SUB A sets it).
constexpr Result Subtract(std::uint8_t a, std::uint8_t v, bool borrowIn) {
    const auto complement = static_cast<unsigned>(v ^ 0xFF);
    const auto sum = a + complement + (borrowIn ? 0U : 1U);
    return {static_cast<std::uint8_t>(sum),
            detail::FlagsOfSum(a, complement, sum, detail::SubtractCarries)};
}

constexpr std::uint8_t Compare(std::uint8_t a, std::uint8_t v) {
    return Subtract(a, v, false).F;
}

// The logic operations clear CY and V (the die analysis's reading; sources
// differ on V), so K is S.
constexpr Result And(std::uint8_t a, std::uint8_t v) {
    const auto r = static_cast<std::uint8_t>(a & v);
    return {r, static_cast<std::uint8_t>(Arithmetic(r, false) | FlagAC)};
}
constexpr Result Xor(std::uint8_t a, std::uint8_t v) {
    const auto r = static_cast<std::uint8_t>(a ^ v);
    return {r, Arithmetic(r, false)};
}
constexpr Result Or(std::uint8_t a, std::uint8_t v) {
    const auto r = static_cast<std::uint8_t>(a | v);
    return {r, Arithmetic(r, false)};
}

// INR and DCR keep CY. DCR adds the complement of 1 with a carry in, so AC
// is set unless the low digit was 0. Every other flag follows from the
// operand alone: one table per instruction.
namespace detail {
constexpr std::array<std::uint8_t, 256> BuildStepFlags(int step) {
    std::array<std::uint8_t, 256> table{};
    for (int x = 0; x < 256; ++x) {
        const auto r = static_cast<std::uint8_t>(x + step);
        const bool ac = step > 0 ? (x & 0x0F) == 0x0F : (x & 0x0F) != 0;
        table[x] = static_cast<std::uint8_t>(Arithmetic(r, r == (step > 0 ? 0x80 : 0x7F)) |
                                             Bit(ac, FlagAC));
    }
    return table;
}
inline constexpr std::array<std::uint8_t, 256> IncrementFlags = BuildStepFlags(1);
inline constexpr std::array<std::uint8_t, 256> DecrementFlags = BuildStepFlags(-1);
} // namespace detail

constexpr Result Increment(std::uint8_t x, std::uint8_t f) {
    return {static_cast<std::uint8_t>(x + 1),
            static_cast<std::uint8_t>(detail::IncrementFlags[x] | (f & FlagCY))};
}
constexpr Result Decrement(std::uint8_t x, std::uint8_t f) {
    return {static_cast<std::uint8_t>(x - 1),
            static_cast<std::uint8_t>(detail::DecrementFlags[x] | (f & FlagCY))};
}

// DAA: the correction (06h for the low digit when it is above 9 or AC is
// set, 60h for the high one when A is above 99h or CY is set) is added to A
// as an addition: AC and V come from it, CY is set when the high digit was
// corrected (or stays set).
constexpr Result DecimalAdjust(std::uint8_t a, std::uint8_t f) {
    unsigned correction = 0;
    if ((a & 0x0F) > 9 || (f & FlagAC) != 0) {
        correction = 0x06;
        KeepBranch();
    }
    const bool high = a > 0x99 || (f & FlagCY) != 0;
    if (high) {
        correction |= 0x60;
        KeepBranch();
    }
    const unsigned sum = a + correction;
    return {static_cast<std::uint8_t>(sum),
            static_cast<std::uint8_t>(
                (detail::FlagsOfSum(a, correction, sum, detail::AddCarries) & ~FlagCY) |
                Bit(high, FlagCY))};
}

// DAD: CY the carry out of bit 15, V the signed overflow of the 16-bit sum
// and K = V xor S, S as it stands (DAD does not change it).
constexpr std::uint8_t DoubleAddFlags(std::uint16_t hl, std::uint16_t v, std::uint8_t f) {
    const int sum = hl + v;
    const bool overflow = ((hl ^ sum) & (v ^ sum) & 0x8000) != 0;
    const bool sign = (f & FlagS) != 0;
    return static_cast<std::uint8_t>((f & ~(FlagCY | FlagV | FlagK)) | Bit(sum > 0xFFFF, FlagCY) |
                                     Bit(overflow, FlagV) | Bit(overflow != sign, FlagK));
}

struct PairResult16 {
    std::uint16_t Value = 0;
    std::uint8_t F = 0;

    friend constexpr bool operator==(const PairResult16&, const PairResult16&) = default;
};

// INX and DCX: K set exactly when the pair wraps, the other flags kept. The
// wrap is the carry (or borrow) of the 16-bit step, which the processor has
// at hand.
constexpr PairResult16 IncrementPair(std::uint16_t before, std::uint8_t f) {
    std::uint16_t after = 0;
    const bool wrapped = __builtin_add_overflow(before, std::uint16_t{1}, &after);
    return {after, static_cast<std::uint8_t>((f & ~FlagK) | Bit(wrapped, FlagK))};
}
constexpr PairResult16 DecrementPair(std::uint16_t before, std::uint8_t f) {
    std::uint16_t after = 0;
    const bool wrapped = __builtin_sub_overflow(before, std::uint16_t{1}, &after);
    return {after, static_cast<std::uint8_t>((f & ~FlagK) | Bit(wrapped, FlagK))};
}

// DSUB: HL - BC. The die analysis reads it as two 8-bit subtractions through
// the ALU, L - C and then H - B with the borrow: CY is the borrow out of bit
// 15 and Z says the 16-bit result is 0; S, P, AC and V are those of the
// second subtraction (S is bit 15, P the parity of the high byte), K = V xor
// S.
constexpr PairResult16 DoubleSubtract(std::uint16_t hl, std::uint16_t bc) {
    const Result low =
        Subtract(static_cast<std::uint8_t>(hl), static_cast<std::uint8_t>(bc), false);
    const Result high = Subtract(static_cast<std::uint8_t>(hl >> 8),
                                 static_cast<std::uint8_t>(bc >> 8), (low.F & FlagCY) != 0);
    const auto r = static_cast<std::uint16_t>(high.Value << 8 | low.Value);
    return {r, static_cast<std::uint8_t>((high.F & ~FlagZ) | Bit(r == 0, FlagZ))};
}

// ARHL: HL shifted right, bit 15 kept, CY the bit shifted out of L. RDEL:
// DE rotated left through CY (bit 0 takes CY, CY takes bit 15; sources
// differ on bit 0, the die analysis has CY there). Neither changes another
// flag, V and K included, as the rotates of A (sources differ on V after
// rotates; the die analysis leaves it).
constexpr PairResult16 ShiftRightHL(std::uint16_t hl, std::uint8_t f) {
    return {static_cast<std::uint16_t>((hl & 0x8000) | hl >> 1), WithCarryFlag(f, (hl & 1) != 0)};
}
constexpr PairResult16 RotateDELeft(std::uint16_t de, std::uint8_t f) {
    return {static_cast<std::uint16_t>(de << 1 | (f & FlagCY)),
            WithCarryFlag(f, (de & 0x8000) != 0)};
}

// POP PSW: every bit but 3.
constexpr std::uint8_t FromFlagByte(std::uint8_t byte) {
    return static_cast<std::uint8_t>(byte & ChipFlagBits);
}

} // namespace pelmora::alu::chip

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/FlagByte.h"

#include <array>
#include <cstdint>

// The arithmetic of the simulated 8085 as pure functions: operands and the
// flag byte (FlagByte.h) in, result and flag byte out; the executor stores
// what they return. Flags a function does not name come back as they went
// in. Working on the byte whole keeps the flags in one machine register
// during a burst, and sets S, Z and P with one table lookup.

namespace pelmora::alu {

struct Result {
    std::uint8_t Value = 0;
    std::uint8_t F = 0; // the flag byte

    friend constexpr bool operator==(const Result&, const Result&) = default;
};

struct PairResult {
    std::uint16_t Value = 0;
    bool CY = false;
};

namespace detail {
constexpr std::array<std::uint8_t, 256> BuildSignZeroParity() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned x = v ^ v >> 4;
        x ^= x >> 2;
        x ^= x >> 1;
        const bool even = (x & 1) == 0;
        table[v] = static_cast<std::uint8_t>((v > 127 ? FlagS : 0) | (v == 0 ? FlagZ : 0) |
                                             (even ? FlagP : 0));
    }
    return table;
}
// S, Z and P of each value: they follow nearly every arithmetic result.
inline constexpr std::array<std::uint8_t, 256> SignZeroParity = BuildSignZeroParity();
} // namespace detail

constexpr bool EvenParity(std::uint8_t v) {
    return (detail::SignZeroParity[v] & FlagP) != 0;
}

// S set when bit 7 is, Z when the value is 0, P when it has an even number
// of 1 bits; the other flags as they were.
constexpr std::uint8_t WithSZP(std::uint8_t f, std::uint8_t v) {
    return static_cast<std::uint8_t>((f & ~(FlagS | FlagZ | FlagP)) | detail::SignZeroParity[v]);
}

// The unreduced result of an addition or a decimal adjust: CY is whether it
// passed FFh, S, Z and P come from the low byte; AC is left alone.
constexpr Result WithCarry(int value, std::uint8_t f) {
    const auto v = static_cast<std::uint8_t>(value & 0xFF);
    f = static_cast<std::uint8_t>((f & ~FlagCY) | (value > 255 ? FlagCY : 0));
    return {v, WithSZP(f, v)};
}

// ADD, ADC, ADI, ACI. These four are the only instructions that compute AC,
// and they call a low-digit sum of 10 or more a carry (not 16).
constexpr Result Add(std::uint8_t a, std::uint8_t v, bool carryIn, std::uint8_t f) {
    const int c = carryIn ? 1 : 0;
    const bool ac = (a & 0x0F) + (v & 0x0F) + c >= 10;
    f = static_cast<std::uint8_t>((f & ~FlagAC) | (ac ? FlagAC : 0));
    return WithCarry(a + v + c, f);
}

// SUB, SBB, SUI, SBI: CY is the borrow, v + borrow compared unreduced (up to
// 256), so SBB of FFh with a borrow always borrows. AC is not changed.
constexpr Result Subtract(std::uint8_t a, std::uint8_t v, bool borrowIn, std::uint8_t f) {
    const int sub = v + (borrowIn ? 1 : 0);
    const auto r = static_cast<std::uint8_t>((a - sub) & 0xFF);
    f = static_cast<std::uint8_t>((f & ~FlagCY) | (a < sub ? FlagCY : 0));
    return {r, WithSZP(f, r)};
}

// CMP, CPI: the flags of SUB; A keeps its value.
constexpr std::uint8_t Compare(std::uint8_t a, std::uint8_t v, std::uint8_t f) {
    return Subtract(a, v, false, f).F;
}

// ANA, XRA, ORA and their immediate forms: S, Z, P from the result, CY
// cleared, AC kept.
constexpr Result Logical(std::uint8_t r, std::uint8_t f) {
    return {r, WithSZP(static_cast<std::uint8_t>(f & ~FlagCY), r)};
}
constexpr Result And(std::uint8_t a, std::uint8_t v, std::uint8_t f) {
    return Logical(static_cast<std::uint8_t>(a & v), f);
}
constexpr Result Xor(std::uint8_t a, std::uint8_t v, std::uint8_t f) {
    return Logical(static_cast<std::uint8_t>(a ^ v), f);
}
constexpr Result Or(std::uint8_t a, std::uint8_t v, std::uint8_t f) {
    return Logical(static_cast<std::uint8_t>(a | v), f);
}

// INR, DCR: S, Z, P only; CY and AC stay.
constexpr Result Increment(std::uint8_t v, std::uint8_t f) {
    const auto r = static_cast<std::uint8_t>(v + 1);
    return {r, WithSZP(f, r)};
}
constexpr Result Decrement(std::uint8_t v, std::uint8_t f) {
    const auto r = static_cast<std::uint8_t>(v + 255);
    return {r, WithSZP(f, r)};
}

// DAA in two steps. The low-digit step only adds 6 and touches no flag; only
// the high-digit step goes through WithCarry, so when it does not apply
// S, Z, P and CY keep what the previous instruction left, even if the low
// step changed A. AC is never changed.
constexpr Result DecimalAdjust(std::uint8_t a, std::uint8_t f) {
    const bool cy = (f & FlagCY) != 0;
    if ((a & 0x0F) > 9 || (f & FlagAC) != 0)
        a = static_cast<std::uint8_t>(a + 6);
    if ((a & 0xF0) > 0x90 || cy)
        return WithCarry((cy ? 256 : 0) + a + 0x60, f);
    return {a, f};
}

constexpr std::uint8_t WithCarryFlag(std::uint8_t f, bool cy) {
    return static_cast<std::uint8_t>((f & ~FlagCY) | (cy ? FlagCY : 0));
}

constexpr Result RotateLeft(std::uint8_t a, std::uint8_t f) { // RLC
    const int bit = a >> 7;
    return {static_cast<std::uint8_t>(a << 1 | bit), WithCarryFlag(f, bit != 0)};
}
constexpr Result RotateRight(std::uint8_t a, std::uint8_t f) { // RRC
    const int bit = a & 1;
    return {static_cast<std::uint8_t>(bit << 7 | a >> 1), WithCarryFlag(f, bit != 0)};
}
constexpr Result RotateLeftThroughCarry(std::uint8_t a, std::uint8_t f) { // RAL
    const int c = f & FlagCY;
    return {static_cast<std::uint8_t>(a << 1 | c), WithCarryFlag(f, (a & 0x80) != 0)};
}
constexpr Result RotateRightThroughCarry(std::uint8_t a, std::uint8_t f) { // RAR
    const int c = f & FlagCY;
    return {static_cast<std::uint8_t>(c << 7 | a >> 1), WithCarryFlag(f, (a & 1) != 0)};
}

// DAD: CY is the carry out of bit 15; no other flag.
constexpr PairResult DoubleAdd(std::uint16_t hl, std::uint16_t v) {
    const int sum = hl + v;
    return {static_cast<std::uint16_t>(sum & 0xFFFF), sum > 0xFFFF};
}

} // namespace pelmora::alu

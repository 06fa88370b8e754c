#pragma once

#include <cstdint>

// The arithmetic of the simulated 8085 as pure functions: operands and flags
// in, result and flags out. The executor stores what they return. Flags a
// function does not name come back as they went in.

namespace pelmora::alu {

struct Flags {
    bool S = false, Z = false, AC = false, P = false, CY = false;

    friend constexpr bool operator==(const Flags&, const Flags&) = default;
};

struct Result {
    std::uint8_t Value = 0;
    Flags F;

    friend constexpr bool operator==(const Result&, const Result&) = default;
};

struct PairResult {
    std::uint16_t Value = 0;
    bool CY = false;
};

constexpr bool EvenParity(std::uint8_t v) {
    unsigned x = v;
    x ^= x >> 4;
    x ^= x >> 2;
    x ^= x >> 1;
    return (x & 1) == 0;
}

constexpr Flags WithSZP(Flags f, std::uint8_t v) {
    f.S = v > 127;
    f.Z = v == 0;
    f.P = EvenParity(v);
    return f;
}

// The unreduced result of an addition or a decimal adjust: CY is whether it
// passed FFh, S, Z and P come from the low byte; AC is left alone.
constexpr Result WithCarry(int value, Flags f) {
    const auto v = static_cast<std::uint8_t>(value & 0xFF);
    f.CY = value > 255;
    return {v, WithSZP(f, v)};
}

// ADD, ADC, ADI, ACI. These four are the only instructions that compute AC,
// and they call a low-digit sum of 10 or more a carry (not 16).
constexpr Result Add(std::uint8_t a, std::uint8_t v, bool carryIn, Flags f) {
    const int c = carryIn ? 1 : 0;
    f.AC = (a & 0x0F) + (v & 0x0F) + c >= 10;
    return WithCarry(a + v + c, f);
}

// SUB, SBB, SUI, SBI: CY is the borrow, v + borrow compared unreduced (up to
// 256), so SBB of FFh with a borrow always borrows. AC is not changed.
constexpr Result Subtract(std::uint8_t a, std::uint8_t v, bool borrowIn, Flags f) {
    const int sub = v + (borrowIn ? 1 : 0);
    f.CY = a < sub;
    const auto r = static_cast<std::uint8_t>((a - sub) & 0xFF);
    return {r, WithSZP(f, r)};
}

// CMP, CPI: the flags of SUB; A keeps its value.
constexpr Flags Compare(std::uint8_t a, std::uint8_t v, Flags f) {
    return Subtract(a, v, false, f).F;
}

constexpr Result Logical(std::uint8_t r, Flags f) {
    f = WithSZP(f, r);
    f.CY = false;
    return {r, f};
}
constexpr Result And(std::uint8_t a, std::uint8_t v, Flags f) {
    return Logical(static_cast<std::uint8_t>(a & v), f);
}
constexpr Result Xor(std::uint8_t a, std::uint8_t v, Flags f) {
    return Logical(static_cast<std::uint8_t>(a ^ v), f);
}
constexpr Result Or(std::uint8_t a, std::uint8_t v, Flags f) {
    return Logical(static_cast<std::uint8_t>(a | v), f);
}

// INR, DCR: S, Z, P only; CY and AC stay.
constexpr Result Increment(std::uint8_t v, Flags f) {
    const auto r = static_cast<std::uint8_t>(v + 1);
    return {r, WithSZP(f, r)};
}
constexpr Result Decrement(std::uint8_t v, Flags f) {
    const auto r = static_cast<std::uint8_t>(v + 255);
    return {r, WithSZP(f, r)};
}

// DAA in two steps. The low-digit step only adds 6 and touches no flag; only
// the high-digit step goes through WithCarry, so when it does not apply
// S, Z, P and CY keep what the previous instruction left, even if the low
// step changed A. AC is never changed.
constexpr Result DecimalAdjust(std::uint8_t a, Flags f) {
    if ((a & 0x0F) > 9 || f.AC)
        a = static_cast<std::uint8_t>(a + 6);
    if ((a & 0xF0) > 0x90 || f.CY)
        return WithCarry((f.CY ? 256 : 0) + a + 0x60, f);
    return {a, f};
}

constexpr Result RotateLeft(std::uint8_t a, Flags f) { // RLC
    const int bit = a >> 7;
    f.CY = bit != 0;
    return {static_cast<std::uint8_t>(a << 1 | bit), f};
}
constexpr Result RotateRight(std::uint8_t a, Flags f) { // RRC
    const int bit = a & 1;
    f.CY = bit != 0;
    return {static_cast<std::uint8_t>(bit << 7 | a >> 1), f};
}
constexpr Result RotateLeftThroughCarry(std::uint8_t a, Flags f) { // RAL
    const int c = f.CY ? 1 : 0;
    f.CY = (a & 0x80) != 0;
    return {static_cast<std::uint8_t>(a << 1 | c), f};
}
constexpr Result RotateRightThroughCarry(std::uint8_t a, Flags f) { // RAR
    const int c = f.CY ? 1 : 0;
    f.CY = (a & 1) != 0;
    return {static_cast<std::uint8_t>(c << 7 | a >> 1), f};
}

// DAD: CY is the carry out of bit 15; no other flag.
constexpr PairResult DoubleAdd(std::uint16_t hl, std::uint16_t v) {
    const int sum = hl + v;
    return {static_cast<std::uint16_t>(sum & 0xFFFF), sum > 0xFFFF};
}

} // namespace pelmora::alu

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/FlagByte.h"

#include <array>
#include <cstdint>
#include <utility>

// The arithmetic of the simulated 8085 as pure functions: operands and the
// flag byte (FlagByte.h) in, result and flag byte out; the executor stores
// what they return. Flags a function does not name come back as they went
// in. Working on the byte whole keeps the flags in one machine register
// during a burst, and sets S, Z and P with one table lookup. Bits 1, 3 and 5
// hold no flag and are 0 in every byte these functions take and return: so
// an instruction that sets all five flags builds the byte afresh, and one
// that keeps some masks only those, one operation either way.
//
// Each function can also tell a listener, as it decides a flag, the rule that
// decided it and the numbers it looked at (a Reason): the explanation of a
// step (control/FlagExplanation.h) is worded from what the rules say here, so
// it cannot drift from what the executor computes. The listener is an
// optional last argument, a pointer to anything callable with a Reason. The
// executor passes none, and then not even a Reason is built: what it runs is
// the arithmetic alone.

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

// The rules that decide a flag, and DAA's two steps. X, Y, In and Sum of the
// Reason carry the numbers each rule looked at.
enum class Rule : std::uint8_t {
    SignBit,      // S: bit 7 of X
    ZeroValue,    // Z: X is 0
    EvenBits,     // P: X has an even number of 1 bits
    CarryOut,     // CY: Sum, the unreduced result, passed FFh (a set CY counts 256 in DAA)
    Borrow,       // CY: X < Y + In, In the borrow taken in
    LowDigits,    // AC: Sum, the low digits of X and Y plus the carry In, is 10 or more
    Cleared,      // CY: cleared by a logical operation
    RotatedOut,   // CY: bit Y of X, the bit rotated out
    PairCarry,    // CY: Sum = X + Y passed FFFFh (DAD)
    Set,          // CY: STC
    Complemented, // CY: the complement of In, CY before (CMC)
    FromByte,     // any flag: bit Y of the flag byte X (POP PSW)
    LowStep,      // DAA step 1 (Flag 0): A was X, Y after it (unreduced); In: DaaLowDigit, DaaAC
    HighStep,     // DAA step 2 (Flag 0): X from step 1, Y the A it tested, Sum = CY·256 + X + 60h;
                  // In: DaaHighDigit, DaaCY
};

// Why a DAA step applied (Reason::In of LowStep and HighStep).
inline constexpr std::uint8_t DaaLowDigit = 1;  // low digit above 9
inline constexpr std::uint8_t DaaAC = 2;        // AC set
inline constexpr std::uint8_t DaaHighDigit = 1; // A above 99h: its high digit above 9 after step 1
inline constexpr std::uint8_t DaaCY = 2;        // CY set

struct Reason {
    std::uint8_t Flag = 0; // FlagS to FlagCY; 0 for a step of DAA
    bool Value = false;    // what the flag became; for a step, whether it applied
    Rule By = Rule::SignBit;
    std::uint16_t X = 0;
    std::uint16_t Y = 0;
    std::uint8_t In = 0;
    int Sum = 0;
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

// S, Z and P of v + step, looked up by v: INR and DCR find their flags
// without waiting for the new value.
constexpr std::array<std::uint8_t, 256> BuildStepped(int step) {
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[v] = SignZeroParity[static_cast<std::uint8_t>(v + step)];
    return table;
}
inline constexpr std::array<std::uint8_t, 256> SignZeroParityIncremented = BuildStepped(1);
inline constexpr std::array<std::uint8_t, 256> SignZeroParityDecremented = BuildStepped(-1);

} // namespace detail

constexpr bool EvenParity(std::uint8_t v) {
    return (detail::SignZeroParity[v] & FlagP) != 0;
}

// Whether a function was given a listener.
template <class... Why> inline constexpr bool Listens = sizeof...(Why) != 0;

template <class... Why> constexpr void Tell(const Reason& r, Why*... why) {
    ((*why)(r), ...);
}

// S set when bit 7 is, Z when the value is 0, P when it has an even number
// of 1 bits; the other flags as they were.
template <class... Why>
constexpr std::uint8_t WithSZP(std::uint8_t f, std::uint8_t v, Why*... why) {
    if constexpr (Listens<Why...>) {
        const std::uint8_t szp = detail::SignZeroParity[v];
        Tell(Reason{FlagS, (szp & FlagS) != 0, Rule::SignBit, v}, why...);
        Tell(Reason{FlagZ, (szp & FlagZ) != 0, Rule::ZeroValue, v}, why...);
        Tell(Reason{FlagP, (szp & FlagP) != 0, Rule::EvenBits, v}, why...);
    }
    return static_cast<std::uint8_t>((f & ~(FlagS | FlagZ | FlagP)) | detail::SignZeroParity[v]);
}

// The unreduced result of an addition or a decimal adjust: CY is whether it
// passed FFh, S, Z and P come from the low byte; AC is left alone.
template <class... Why> constexpr Result WithCarry(int value, std::uint8_t f, Why*... why) {
    const auto v = static_cast<std::uint8_t>(value & 0xFF);
    f = static_cast<std::uint8_t>((f & ~FlagCY) | (value > 255 ? FlagCY : 0));
    if constexpr (Listens<Why...>)
        Tell(Reason{.Flag = FlagCY, .Value = value > 255, .By = Rule::CarryOut, .Sum = value},
             why...);
    return {v, WithSZP(f, v, why...)};
}

// ADD, ADC, ADI, ACI. These four are the only instructions that compute AC,
// and they call a low-digit sum of 10 or more a carry (not 16).
template <class... Why>
constexpr Result Add(std::uint8_t a, std::uint8_t v, bool carryIn, [[maybe_unused]] std::uint8_t f,
                     Why*... why) {
    const int c = carryIn ? 1 : 0;
    const int low = (a & 0x0F) + (v & 0x0F) + c;
    const bool ac = low >= 10;
    if constexpr (Listens<Why...>) {
        Tell(Reason{FlagAC, ac, Rule::LowDigits, a, v, static_cast<std::uint8_t>(c), low}, why...);
        return WithCarry(a + v + c, static_cast<std::uint8_t>((f & ~FlagAC) | (ac ? FlagAC : 0)),
                         why...);
    } else {
        // All five flags are new: S, Z, P from the table, CY is bit 8 of the sum.
        const int sum = a + v + c;
        const auto r = static_cast<std::uint8_t>(sum);
        return {r, static_cast<std::uint8_t>(detail::SignZeroParity[r] | (ac ? FlagAC : 0) |
                                             (sum >> 8))};
    }
}

// SUB, SBB, SUI, SBI: CY is the borrow, v + borrow compared unreduced (up to
// 256), so SBB of FFh with a borrow always borrows. AC is not changed.
template <class... Why>
constexpr Result Subtract(std::uint8_t a, std::uint8_t v, bool borrowIn, std::uint8_t f,
                          Why*... why) {
    const int sub = v + (borrowIn ? 1 : 0);
    const auto r = static_cast<std::uint8_t>((a - sub) & 0xFF);
    if constexpr (Listens<Why...>) {
        Tell(Reason{FlagCY, a < sub, Rule::Borrow, a, v, static_cast<std::uint8_t>(borrowIn),
                    a - sub},
             why...);
        return {r, WithSZP(static_cast<std::uint8_t>((f & ~FlagCY) | (a < sub ? FlagCY : 0)), r,
                           why...)};
    } else {
        return {r, static_cast<std::uint8_t>((f & FlagAC) | detail::SignZeroParity[r] |
                                             (a < sub ? FlagCY : 0))};
    }
}

// CMP, CPI: the flags of SUB; A keeps its value.
template <class... Why>
constexpr std::uint8_t Compare(std::uint8_t a, std::uint8_t v, std::uint8_t f, Why*... why) {
    return Subtract(a, v, false, f, why...).F;
}

// ANA, XRA, ORA and their immediate forms: S, Z, P from the result, CY
// cleared, AC kept.
template <class... Why> constexpr Result Logical(std::uint8_t r, std::uint8_t f, Why*... why) {
    if constexpr (Listens<Why...>) {
        Tell(Reason{FlagCY, false, Rule::Cleared}, why...);
        return {r, WithSZP(static_cast<std::uint8_t>(f & ~FlagCY), r, why...)};
    } else {
        return {r, static_cast<std::uint8_t>((f & FlagAC) | detail::SignZeroParity[r])};
    }
}
template <class... Why>
constexpr Result And(std::uint8_t a, std::uint8_t v, std::uint8_t f, Why*... why) {
    return Logical(static_cast<std::uint8_t>(a & v), f, why...);
}
template <class... Why>
constexpr Result Xor(std::uint8_t a, std::uint8_t v, std::uint8_t f, Why*... why) {
    return Logical(static_cast<std::uint8_t>(a ^ v), f, why...);
}
template <class... Why>
constexpr Result Or(std::uint8_t a, std::uint8_t v, std::uint8_t f, Why*... why) {
    return Logical(static_cast<std::uint8_t>(a | v), f, why...);
}

// INR, DCR: S, Z, P only; CY and AC stay.
template <class... Why> constexpr Result Increment(std::uint8_t v, std::uint8_t f, Why*... why) {
    const auto r = static_cast<std::uint8_t>(v + 1);
    if constexpr (Listens<Why...>)
        return {r, WithSZP(f, r, why...)};
    else
        return {r, static_cast<std::uint8_t>((f & (FlagAC | FlagCY)) |
                                             detail::SignZeroParityIncremented[v])};
}
template <class... Why> constexpr Result Decrement(std::uint8_t v, std::uint8_t f, Why*... why) {
    const auto r = static_cast<std::uint8_t>(v + 255);
    if constexpr (Listens<Why...>)
        return {r, WithSZP(f, r, why...)};
    else
        return {r, static_cast<std::uint8_t>((f & (FlagAC | FlagCY)) |
                                             detail::SignZeroParityDecremented[v])};
}

// DAA in two steps. The low-digit step only adds 6 and touches no flag; only
// the high-digit step goes through WithCarry, so when it does not apply
// S, Z, P and CY keep what the previous instruction left, even if the low
// step changed A. AC is never changed. Both tests look at A as it came in,
// as the chip does: deciding the high step after the low one would lose the
// carry of a sum that came to FAh-FFh (62h + 98h is 160, not 00h with CY
// clear). The high step adds to the unreduced result of the low one for the
// same reason.
template <class... Why>
constexpr Result DecimalAdjust(std::uint8_t a, std::uint8_t f, Why*... why) {
    const bool cy = (f & FlagCY) != 0;
    const bool low = (a & 0x0F) > 9 || (f & FlagAC) != 0;
    const bool high = a > 0x99 || cy;
    const int afterLow = a + (low ? 6 : 0);
    if constexpr (Listens<Why...>) {
        // The two tests above, taken apart to say which held.
        const auto lowWhy = static_cast<std::uint8_t>(((a & 0x0F) > 9 ? DaaLowDigit : 0) |
                                                      ((f & FlagAC) != 0 ? DaaAC : 0));
        Tell(Reason{.Value = low,
                    .By = Rule::LowStep,
                    .X = a,
                    .Y = static_cast<std::uint16_t>(afterLow),
                    .In = lowWhy},
             why...);
        const auto highWhy =
            static_cast<std::uint8_t>((a > 0x99 ? DaaHighDigit : 0) | (cy ? DaaCY : 0));
        Tell(Reason{.Value = high,
                    .By = Rule::HighStep,
                    .X = static_cast<std::uint16_t>(afterLow),
                    .Y = a,
                    .In = highWhy,
                    .Sum = (cy ? 256 : 0) + afterLow + 0x60},
             why...);
    }
    if (!high)
        return {static_cast<std::uint8_t>(afterLow), f};
    const int sum = (cy ? 256 : 0) + afterLow + 0x60;
    if constexpr (Listens<Why...>) {
        return WithCarry(sum, f, why...);
    } else {
        const auto r = static_cast<std::uint8_t>(sum);
        return {r, static_cast<std::uint8_t>((f & FlagAC) | detail::SignZeroParity[r] |
                                             (sum > 255 ? FlagCY : 0))};
    }
}

constexpr std::uint8_t WithCarryFlag(std::uint8_t f, bool cy) {
    return static_cast<std::uint8_t>((f & ~FlagCY) | (cy ? FlagCY : 0));
}

// The rotates: CY takes the bit rotated out, bit 7 to the left, bit 0 to the right.
template <class... Why>
constexpr void TellRotatedOut(std::uint8_t a, int bit, bool out, Why*... why) {
    if constexpr (Listens<Why...>)
        Tell(Reason{FlagCY, out, Rule::RotatedOut, a, static_cast<std::uint16_t>(bit)}, why...);
}
template <class... Why>
constexpr Result RotateLeft(std::uint8_t a, std::uint8_t f, Why*... why) { // RLC
    const int bit = a >> 7;
    TellRotatedOut(a, 7, bit != 0, why...);
    return {static_cast<std::uint8_t>(a << 1 | bit), WithCarryFlag(f, bit != 0)};
}
template <class... Why>
constexpr Result RotateRight(std::uint8_t a, std::uint8_t f, Why*... why) { // RRC
    const int bit = a & 1;
    TellRotatedOut(a, 0, bit != 0, why...);
    return {static_cast<std::uint8_t>(bit << 7 | a >> 1), WithCarryFlag(f, bit != 0)};
}
template <class... Why>
constexpr Result RotateLeftThroughCarry(std::uint8_t a, std::uint8_t f, Why*... why) { // RAL
    const int c = f & FlagCY;
    TellRotatedOut(a, 7, (a & 0x80) != 0, why...);
    return {static_cast<std::uint8_t>(a << 1 | c), WithCarryFlag(f, (a & 0x80) != 0)};
}
template <class... Why>
constexpr Result RotateRightThroughCarry(std::uint8_t a, std::uint8_t f, Why*... why) { // RAR
    const int c = f & FlagCY;
    TellRotatedOut(a, 0, (a & 1) != 0, why...);
    return {static_cast<std::uint8_t>(c << 7 | a >> 1), WithCarryFlag(f, (a & 1) != 0)};
}

// DAD: CY is the carry out of bit 15; no other flag.
template <class... Why>
constexpr PairResult DoubleAdd(std::uint16_t hl, std::uint16_t v, Why*... why) {
    const int sum = hl + v;
    if constexpr (Listens<Why...>)
        Tell(Reason{FlagCY, sum > 0xFFFF, Rule::PairCarry, hl, v, 0, sum}, why...);
    return {static_cast<std::uint16_t>(sum & 0xFFFF), sum > 0xFFFF};
}

// STC and CMC.
template <class... Why> constexpr std::uint8_t SetCarry(std::uint8_t f, Why*... why) {
    if constexpr (Listens<Why...>)
        Tell(Reason{FlagCY, true, Rule::Set}, why...);
    return static_cast<std::uint8_t>(f | FlagCY);
}
template <class... Why> constexpr std::uint8_t ComplementCarry(std::uint8_t f, Why*... why) {
    const auto after = static_cast<std::uint8_t>(f ^ FlagCY);
    if constexpr (Listens<Why...>)
        Tell(Reason{FlagCY, (after & FlagCY) != 0, Rule::Complemented, 0, 0,
                    static_cast<std::uint8_t>(f & FlagCY)},
             why...);
    return after;
}

// POP PSW: each flag from its bit of the byte; bits 1, 3 and 5 are dropped.
template <class... Why> constexpr std::uint8_t FromFlagByte(std::uint8_t byte, Why*... why) {
    const auto flags = static_cast<std::uint8_t>(byte & FlagBits);
    if constexpr (Listens<Why...>) {
        constexpr std::pair<std::uint8_t, std::uint16_t> bits[] = {
            {FlagS, 7}, {FlagZ, 6}, {FlagAC, 4}, {FlagP, 2}, {FlagCY, 0}};
        for (const auto& [flag, bit] : bits)
            Tell(Reason{flag, (flags & flag) != 0, Rule::FromByte, byte, bit}, why...);
    }
    return flags;
}

} // namespace pelmora::alu

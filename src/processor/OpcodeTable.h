// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <iterator>

namespace pelmora {

// What is regular about one opcode. TStates is the whole cost of the
// instruction, M accesses included; for a conditional branch it is the cost
// when the condition holds and TStatesNotTaken the cost when it fails.
struct OpcodeInfo {
    std::uint8_t Length = 0;
    std::uint8_t TStates = 0;
    std::uint8_t TStatesNotTaken = 0;
    bool Implemented = false;

    constexpr bool Conditional() const { return TStatesNotTaken != 0; }
};

namespace opcode_grid {

// Length in bytes; 0 marks an opcode the simulator does not implement (RIM,
// SIM, EI, DI, RST and the undocumented ones). They then change nothing.
// clang-format off
inline constexpr std::uint8_t Length[] = {
//  x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
    1, 3, 1, 1, 1, 1, 2, 1, 0, 1, 1, 1, 1, 1, 2, 1, // 0x
    0, 3, 1, 1, 1, 1, 2, 1, 0, 1, 1, 1, 1, 1, 2, 1, // 1x
    0, 3, 3, 1, 1, 1, 2, 1, 0, 1, 3, 1, 1, 1, 2, 1, // 2x
    0, 3, 3, 1, 1, 1, 2, 1, 0, 1, 3, 1, 1, 1, 2, 1, // 3x
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 4x  MOV
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 5x  MOV
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 6x  MOV
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 7x  MOV, 76h HLT
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 8x  ADD ADC
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 9x  SUB SBB
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // Ax  ANA XRA
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // Bx  ORA CMP
    1, 1, 3, 3, 3, 1, 2, 0, 1, 1, 3, 0, 3, 3, 2, 0, // Cx
    1, 1, 3, 2, 3, 1, 2, 0, 1, 0, 3, 2, 3, 0, 2, 0, // Dx
    1, 1, 3, 1, 3, 1, 2, 0, 1, 1, 3, 1, 3, 0, 2, 0, // Ex
    1, 1, 3, 0, 3, 1, 2, 0, 1, 1, 3, 0, 3, 0, 2, 0, // Fx
};

// T-states; for conditional branches, when the condition holds.
inline constexpr std::uint8_t TStates[] = {
//  x0  x1  x2  x3  x4  x5  x6  x7  x8  x9  xA  xB  xC  xD  xE  xF
     4, 10,  7,  6,  4,  4,  7,  4,  0, 10,  7,  6,  4,  4,  7,  4, // 0x
     0, 10,  7,  6,  4,  4,  7,  4,  0, 10,  7,  6,  4,  4,  7,  4, // 1x
     0, 10, 16,  6,  4,  4,  7,  4,  0, 10, 16,  6,  4,  4,  7,  4, // 2x
     0, 10, 13,  6, 10, 10, 10,  4,  0, 10, 13,  6,  4,  4,  7,  4, // 3x
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // 4x
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // 5x
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // 6x
     7,  7,  7,  7,  7,  7,  5,  7,  4,  4,  4,  4,  4,  4,  7,  4, // 7x
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // 8x
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // 9x
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // Ax
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4, // Bx
    12, 10, 10, 10, 18, 12,  7,  0, 12, 10, 10,  0, 18, 18,  7,  0, // Cx
    12, 10, 10, 10, 18, 12,  7,  0, 12,  0, 10, 10, 18,  0,  7,  0, // Dx
    12, 10, 10, 16, 18, 12,  7,  0, 12,  6, 10,  4, 18,  0,  7,  0, // Ex
    12, 10, 10,  0, 18, 12,  7,  0, 12,  6, 10,  0, 18,  0,  7,  0, // Fx
};

// T-states of a conditional return, jump or call whose condition fails;
// 0 for every other opcode.
inline constexpr std::uint8_t TStatesNotTaken[] = {
//  x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
    6, 0, 7, 0, 9, 0, 0, 0, 6, 0, 7, 0, 9, 0, 0, 0, // Cx
    6, 0, 7, 0, 9, 0, 0, 0, 6, 0, 7, 0, 9, 0, 0, 0, // Dx
    6, 0, 7, 0, 9, 0, 0, 0, 6, 0, 7, 0, 9, 0, 0, 0, // Ex
    6, 0, 7, 0, 9, 0, 0, 0, 6, 0, 7, 0, 9, 0, 0, 0, // Fx
};
// clang-format on

// The conditional forms live only in rows Cx-Fx.
inline constexpr int NotTakenBase = 0xC0;

constexpr std::array<OpcodeInfo, 256> Build() {
    std::array<OpcodeInfo, 256> table{};
    for (int op = 0; op < 256; ++op) {
        table[op].Length = Length[op];
        table[op].TStates = TStates[op];
        table[op].TStatesNotTaken =
            op >= NotTakenBase ? TStatesNotTaken[op - NotTakenBase] : std::uint8_t{0};
        table[op].Implemented = Length[op] != 0;
    }
    return table;
}

} // namespace opcode_grid

inline constexpr std::array<OpcodeInfo, 256> OpcodeTable = opcode_grid::Build();

// The grids are unsized arrays, so a missing or extra cell fails here.
static_assert(std::size(opcode_grid::Length) == 256);
static_assert(std::size(opcode_grid::TStates) == 256);
static_assert(std::size(opcode_grid::TStatesNotTaken) == 64);
static_assert(OpcodeTable.size() == 256);

constexpr int CountImplemented() {
    int n = 0;
    for (const OpcodeInfo& info : OpcodeTable)
        n += info.Implemented ? 1 : 0;
    return n;
}
static_assert(CountImplemented() == 234, "the documented set less RIM, SIM, EI, DI and RST");

constexpr bool CostsAgreeWithLengths() {
    for (const OpcodeInfo& info : OpcodeTable)
        if (info.Implemented != (info.TStates != 0))
            return false;
    return true;
}
static_assert(CostsAgreeWithLengths(), "an implemented opcode costs T-states, another none");

} // namespace pelmora

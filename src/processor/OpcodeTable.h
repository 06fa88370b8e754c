// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/OpcodeDescription.h"

#include <array>
#include <cstdint>

namespace pelmora {

// What the executor reads of one opcode, for one instruction set. TStates is
// the whole cost of the instruction, M accesses included; for a conditional
// branch it is the cost when the condition holds and TStatesNotTaken the
// cost when it fails. An opcode the set does not carry is all zero: it then
// changes nothing.
struct OpcodeInfo {
    std::uint8_t Length = 0;
    std::uint8_t TStates = 0;
    std::uint8_t TStatesNotTaken = 0;
    bool Implemented = false;

    constexpr bool Conditional() const { return TStatesNotTaken != 0; }
};

// The executor's table of a set, read from the opcode description.
constexpr std::array<OpcodeInfo, 256> BuildOpcodeTable(OpcodeSet set) {
    std::array<OpcodeInfo, 256> table{};
    for (unsigned op = 0; op < 256; ++op) {
        const OpcodeDescription& d = Describe(op);
        if (d.In(set))
            table[op] = {d.Length, d.TStates, d.TStatesNotTaken, true};
    }
    return table;
}

// The classic set: the documented 8085 less RIM, SIM, EI, DI and RST.
inline constexpr std::array<OpcodeInfo, 256> OpcodeTable = BuildOpcodeTable(OpcodeSet::Classic);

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

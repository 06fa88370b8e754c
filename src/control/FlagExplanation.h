// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/FlagByte.h"
#include "processor/MachineState.h"

#include <array>
#include <cstdint>
#include <string>

namespace pelmora {

// Why each flag is what it is after one instruction, in words taken from the
// rules the ALU applied (processor/Alu.h): the status bar's line after a
// step, and each flag's part for its button. For ADD B with A = 3A, B = C6:
//
//   ADD B: 3A + C6 = 100h, A = 00; Z=1 result 0; CY=1 carry out of bit 7;
//   AC=1 low digits A + 6 = 10h ≥ 10; P=1 even number of 1 bits; S=0 bit 7 clear
//
// Numbers are hexadecimal; an h marks one that is not a byte or an address
// (an unreduced sum). In the AC part the threshold 10 is ten: a sum of the
// low digits below ten is written as one digit, one of ten or more with an h
// (0Ah, 10h). A flag the instruction leaves alone is "CY unchanged"; an
// instruction that changes none is "MVI A,3F: flags unchanged".
struct FlagExplanation {
    std::string Instruction; // "ADD B", as a program writes it
    std::string Summary;     // "ADD B: 3A + C6 = 100h, A = 00", or "...: flags unchanged"
    // Each flag's part, "Z=1 result 0" or "Z unchanged", in the order of
    // ExplainedFlagOrder.
    std::array<std::string, 5> Parts;
    // In the chip model, V's part and K's, after the others ("V=1 signed
    // overflow (7F + 01 = 80)", "K=1 V xor S (1 xor 0)"); empty in the others.
    std::string PartV, PartK;
    bool ChangesFlags = false;   // false: the line is the summary alone
    std::uint8_t FlagsAfter = 0; // the flag byte as the rules leave it

    // The part of one flag, given as its bit (FlagS ... FlagCY, FlagV, FlagK).
    const std::string& Part(std::uint8_t flag) const;
    // The summary, then, when the instruction changes a flag, each part
    // after "; " (V's and K's last).
    std::string Line() const;
};

// The order of the parts: the flags that branches test most come first.
inline constexpr std::array<std::uint8_t, 5> ExplainedFlagOrder = {FlagZ, FlagCY, FlagAC, FlagP,
                                                                   FlagS};

// Explains the instruction at before.PC as executing it on before does:
// before is the state ahead of the instruction, whose bytes, registers,
// flags, the byte at HL and the stack top it reads. Opcodes the simulator
// does not implement are explained as changing nothing.
FlagExplanation ExplainInstruction(const MachineState& before);

} // namespace pelmora

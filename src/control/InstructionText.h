// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace pelmora {

// The instruction an opcode and the two bytes after it make, as a program
// writes it: "MVI A,3F", "ADD M", "LXI H,2000", "JNZ 8003", "PUSH PSW".
// Mnemonic and operands come from the opcode description; a pair is
// written by its first register (B, D, H) or as SP or PSW, an 8-bit operand
// as two hex digits, a 16-bit one as four. Bytes the instruction does not use
// are ignored. An opcode without a row (RIM, SIM, EI, DI, RST and the
// undocumented ones) gives an empty text; with full, only the undocumented
// ones do ("RST 1", "EI").
// With chip, the chip's undocumented ten are named too.
std::string InstructionText(std::uint8_t opcode, std::uint8_t low, std::uint8_t high,
                            bool full = false, bool chip = false);

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pelmora {

enum class LabelKind : std::uint8_t {
    Definition, // NAME: at the start of a line
    Reference,  // a jump or call target, patched by the fix-up
};

struct LabelEntry {
    std::string Name;         // upper case, without the colon
    std::int32_t Address = 0; // definition: its address; reference: first operand byte
    LabelKind Kind = LabelKind::Definition;
    std::int16_t Line = 0; // reference: source line of the instruction
};

// The assembler's module state, kept between assemblies.
struct AssemblerState {
    std::array<LabelEntry, 100> LabelTable{};
    std::int16_t LabelCount = 0;
    // Address -> 1-based source line of the instruction starting there; 0 for
    // none. Never cleared: an entry lives until an instruction replaces it.
    std::array<std::int16_t, 65536> LineMap{};
    std::string AsmErrorMessage;
    std::int16_t AsmErrorLine = 0;
    // One past the last byte of the last successful assembly (8000h when it
    // wrote none; 10000h when it filled memory to FFFFh).
    std::int32_t ProgramEnd = 0x8000;
};

} // namespace pelmora

#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pelmora {

struct LabelEntry {
    std::string Name;         // upper case, without the colon
    std::int32_t Address = 0; // definition: its address; reference: first operand byte
    std::int32_t Kind = 0;    // 0 definition, 1 reference
    std::int16_t Line = 0;    // reference: source line of the instruction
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
};

} // namespace pelmora

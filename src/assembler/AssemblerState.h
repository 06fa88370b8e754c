// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/AssemblyOptions.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// What the extended syntax's assembler leaves besides the bytes, for the
// listing, the code map and the error list.
struct AssemblyError {
    std::int32_t Line = 0; // from 1
    std::string Message;   // without the line: "undefined symbol COUNT"
};

struct AssemblyNote {
    std::int32_t Line = 0;
    std::string Text; // "CPU is another assembler's directive: ignored"
};

enum class ListedKind : std::uint8_t {
    Text,    // a comment, a blank line, a label alone, EQU, SET, RADIX ...
    Code,    // one instruction of Length bytes at Address
    Data,    // DB or DW: Length bytes at Address
    Reserve, // DS: Length bytes at Address left as they were
    Origin,  // ORG: Address is the new origin
    End,     // END, and every line after it (which is not read)
};

struct ListedLine {
    std::int32_t Line = 0;
    std::int32_t Address = 0;
    std::int32_t Length = 0;
    ListedKind Kind = ListedKind::Text;
    // The origin the line belongs to: 0 the one a program has before its
    // first ORG (8000h), then one per ORG in source order; -1 from END on.
    std::int32_t Segment = 0;
};

struct ExtendedAssembly {
    std::vector<AssemblyError> Errors; // every error of the last failed assembly, by line
    std::vector<AssemblyNote> Notes;   // of the last successful one, by line
    std::vector<ListedLine> Lines;     // of the last successful one, every line in order
    std::vector<std::int32_t> Origins; // address of each segment, by its index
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
    // The syntax of the last successful assembly, where its program starts
    // (PC after assembly and after Reset) and, for the extended syntax, the
    // rest of what it produced.
    AssemblySyntax Syntax = AssemblySyntax::Classic;
    std::uint16_t StartAddress = 0x8000;
    ExtendedAssembly Extended;
};

} // namespace pelmora

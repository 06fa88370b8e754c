// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Breakpoints belong to source lines, not to addresses: they stay on their
// lines across an edit and a new assembly, and each assembly turns them
// into the addresses the run loop stops at (ExecutionControl::
// SetBreakpoints). A line without an instruction (blank, comment, label
// only) stops at the first instruction after it; a line past the last
// instruction stops nowhere.
//
// The addresses come from the instructions of the current program
// (AssembledProgram::Instructions), never from LineMap alone: LineMap keeps
// the lines of earlier, longer programs.

#include "assembler/AssembledProgram.h"

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace pelmora {

class Breakpoints {
public:
    // Lines count from 1, as in the editor; others are ignored.
    bool Has(int line) const { return Marked.contains(line); }
    void Set(int line, bool on);
    // Returns whether the line holds a breakpoint now.
    bool Toggle(int line);
    void Clear() { Marked.clear(); }
    // Replaces every line at once: the editor's lines after an edit moved them.
    void Assign(std::span<const int> lines);

    bool Empty() const { return Marked.empty(); }
    const std::set<int>& Lines() const { return Marked; }

    // The addresses to stop at in the program whose instructions are given:
    // ascending, each once.
    std::vector<std::uint16_t> Addresses(std::span<const AssembledInstruction> program) const;

private:
    std::set<int> Marked;
};

// The address where a breakpoint on line stops: that line's instruction, or
// the first one after it; nothing past the last instruction.
std::optional<std::uint16_t> AddressOfLine(std::span<const AssembledInstruction> program, int line);

// The line of the instruction that starts at address; 0 when none does.
int LineOfAddress(std::span<const AssembledInstruction> program, std::uint16_t address);

// "Breakpoint at line 12 (8005h)": what the window and pelmora-run say when
// a run stops at one.
std::string BreakpointMessage(int line, std::uint16_t address);

} // namespace pelmora

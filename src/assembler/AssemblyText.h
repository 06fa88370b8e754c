// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/AssemblerState.h"
#include "assembler/AssemblyOptions.h"
#include "processor/MachineState.h"

#include <string>
#include <vector>

namespace pelmora {

// The Assemble command's text work on the editor's text, where lines are
// separated by CR LF and character positions count from 0.

// The editor's positions are 16-bit: texts this long or longer are refused
// before anything in them is changed.
inline constexpr int LongestEditorText = 32766;
inline constexpr const char* TooLongMessage = "Bad operand";

// Putting every label on a line of its own: after each ":" (one in a comment
// too) and the spaces that follow it, a CR LF goes in unless one is there.
struct LabelSplit {
    bool Refused = false; // the text is too long; Text is the input unchanged
    std::string Text;     // the text after the split
    // Offsets in the input text, ascending, in front of which a CR LF goes in.
    // Inserted one after another, the i-th (from 0) lands at InsertPositions[i]
    // + 2 * i of the text being edited.
    std::vector<int> InsertPositions;
};
LabelSplit SplitLabels(const std::string& crlfText);

// The copy handed to AssembleSource: each CR LF becomes LF and a space (the
// length and so the line numbers stay) and one LF is appended.
std::string PrepareSource(const std::string& crlfText);

// The Assemble command without a window: label split, preparation and
// assembly of the editor text crlfText. split receives the label split, which
// the caller applies to its editor (it happens even when the assembly fails).
// With the full set on (machine.Int.Full) its mnemonics are accepted.
// On success PC = 8000h, SP = FFF0h, TStates = 0 and Halted is false. On
// failure AsmErrorMessage and AsmErrorLine tell why; a refused text reports
// TooLongMessage at the line that holds its 32767th character.
// In the extended syntax (options) nothing is split and no length limit
// applies; PC is the program's start (AssemblerState::StartAddress).
bool AssembleEditorText(const std::string& crlfText, MachineState& machine, AssemblerState& state,
                        LabelSplit& split, const AssemblyOptions& options = {});

} // namespace pelmora

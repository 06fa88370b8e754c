// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an editor text, assembled with the whole documented 8085 on
// (RST, EI, DI, RIM, SIM), then listed both ways (as assembled, and against
// a text whose rows are its lines, which must give the same listing):
// nothing may crash or hang, and the listing must have a row for every
// instruction.
#include "assembler/AssembledProgram.h"
#include "assembler/AssemblyText.h"
#include "assembler/Listing.h"
#include "control/InterruptInputs.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace pelmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 40000)
        return 0;
    static auto machine = std::make_unique<MachineState>();
    static auto state = std::make_unique<AssemblerState>();
    SetFullInstructionSet(*machine, true);
    const std::string text(reinterpret_cast<const char*>(data), size);

    LabelSplit split;
    if (!AssembleEditorText(text, *machine, *state, split)) {
        if (state->AsmErrorMessage.empty())
            std::abort();
        return 0;
    }
    const AssembledProgram program = CaptureProgram(split.Text, *machine, *state);
    if (!program.FullSet)
        std::abort();
    const std::string listing = FormatListing(program);
    std::size_t rows = 0;
    for (std::size_t at = listing.find("\r\n"); at != std::string::npos;
         at = listing.find("\r\n", at + 2))
        ++rows;
    if (rows < program.Instructions.size())
        std::abort();

    // Against a text: here the assembled text itself, each line on its own
    // row (the runner's listing maps the lines of a file, see fuzz_runner).
    std::vector<int> rowOfLine(static_cast<std::size_t>(
        std::count(program.Source.begin(), program.Source.end(), '\n') + 1));
    for (std::size_t k = 0; k < rowOfLine.size(); ++k)
        rowOfLine[k] = static_cast<int>(k + 1);
    if (FormatListing(program, split.Text, rowOfLine) != listing)
        std::abort();
    return 0;
}

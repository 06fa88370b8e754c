// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an editor text: label split, preparation and assembly must
// neither crash nor hang, and a success must leave the machine ready to run
// and give a listing whose every instruction has a row; the same in the
// extended syntax.
#include "assembler/AssembledProgram.h"
#include "assembler/AssemblyText.h"
#include "assembler/Listing.h"
#include "assembler/SourceAssembler.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace pelmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 40000) {
        return 0;
    }
    static auto machine = std::make_unique<MachineState>();
    static auto state = std::make_unique<AssemblerState>();
    const std::string text(reinterpret_cast<const char*>(data), size);

    LabelSplit split;
    const bool ok = AssembleEditorText(text, *machine, *state, split);
    if (ok && (machine->PC != 0x8000 || machine->Halted)) {
        std::abort();
    }
    if (!ok && state->AsmErrorMessage.empty()) {
        std::abort();
    }
    if (!split.Refused && SplitLabels(split.Text).InsertPositions.size() != 0) {
        std::abort(); // the split is idempotent
    }
    if (state->LabelCount < 0 || state->LabelCount > 100) {
        std::abort();
    }
    if (ok) {
        const AssembledProgram program = CaptureProgram(split.Text, *machine, *state);
        std::size_t bytes = 0;
        for (const AssembledInstruction& i : program.Instructions) {
            bytes += i.Length;
        }
        if (bytes != program.Size()) {
            std::abort();
        }
        FormatListing(program);
    }

    // The extended syntax: a success starts where it says, a failure lists
    // every error and changes nothing in memory.
    const auto before = machine->Memory;
    const bool extended =
        AssembleEditorText(text, *machine, *state, split, {AssemblySyntax::Extended, 16});
    if (extended && (machine->PC != state->StartAddress || !split.InsertPositions.empty())) {
        std::abort();
    }
    if (!extended && (state->Extended.Errors.empty() || machine->Memory != before)) {
        std::abort();
    }
    if (extended) {
        FormatListing(CaptureProgram(split.Text, *machine, *state));
    }

    // The raw bytes straight into the assembler as well.
    std::string raw = text;
    AssembleSource(raw, *machine, *state);
    return 0;
}

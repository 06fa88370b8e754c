// SPDX-License-Identifier: GPL-3.0-or-later
// Assembling an editor text of 32,000 characters: every kind of line, with
// labels, jumps, calls and comments. Target: at most 1 ms.
#include "assembler/AssembledProgram.h"
#include "assembler/AssemblyText.h"
#include "assembler/Listing.h"
#include "assembler/SourceAssembler.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using namespace pelmora;

// The label table holds 100 entries (definitions and references), so only the
// first 33 blocks carry labels.
std::string SourceOf(std::size_t length) {
    const char* body[] = {"\tmvi a,0ah ; count down",
                          "\tlxi h,2000h",
                          "MOV M,A",
                          "mov a , b",
                          "dcr a",
                          "LDA 2050",
                          "push psw",
                          "pop h",
                          "adi 0FFH",
                          "inr m ; touch memory",
                          "STA 3000H",
                          "ret"};
    std::string text;
    // The loop has no condition of its own; it ends in the return below, once the next block no
    // longer fits.
    for (int n = 0;; ++n) {
        std::string block;
        // Each of these blocks defines its name once and refers to it twice, which makes three
        // entries: 33 blocks use 99 of the 100, and one more would need 102.
        if (n < 33) {
            const std::string name = "loop" + std::to_string(n);
            block = name + ": xra a\r\njnz " + name + "\r\ncall " + name + "\r\n";
        }
        for (const char* line : body) {
            block += std::string(line) + "\r\n";
        }
        // A block is added whole or not at all, so no line is cut in the middle. The rest is
        // filled with spaces, which makes the text exactly length characters long.
        if (text.size() + block.size() > length) {
            text.append(length - text.size(), ' ');
            return text;
        }
        text += block;
    }
}

// Times the assembly alone: the labels are split and the text prepared once, before the loop, and
// the machine and the assembler state are reused by every pass.
void BM_AssembleSource(benchmark::State& bench) {
    const std::string prepared = PrepareSource(SplitLabels(SourceOf(32000)).Text);
    auto machine = std::make_unique<MachineState>();
    auto state = std::make_unique<AssemblerState>();
    for (auto _ : bench) {
        // Each pass needs a fresh copy, as the assembler changes its text. The copy is part of the
        // measured time.
        std::string text = prepared; // upper-cased in place
        if (!AssembleSource(text, *machine, *state)) {
            // SkipWithError does not leave the loop by itself, so the break must follow it.
            bench.SkipWithError(state->AsmErrorMessage.c_str());
            break;
        }
    }
    bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(prepared.size()));
}
BENCHMARK(BM_AssembleSource)->Unit(benchmark::kMicrosecond);

// The whole command: label split, preparation, assembly.
void BM_AssembleEditorText(benchmark::State& bench) {
    const std::string editor = SourceOf(32000);
    auto machine = std::make_unique<MachineState>();
    auto state = std::make_unique<AssemblerState>();
    LabelSplit split;
    for (auto _ : bench) {
        if (!AssembleEditorText(editor, *machine, *state, split)) {
            bench.SkipWithError(state->AsmErrorMessage.c_str());
            break;
        }
    }
    // Counts the editor text, where BM_AssembleSource counts the prepared one.
    bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(editor.size()));
}
BENCHMARK(BM_AssembleEditorText)->Unit(benchmark::kMicrosecond);

// What the Assemble command adds to keep the program, and the listing of it.
void BM_CaptureProgram(benchmark::State& bench) {
    auto machine = std::make_unique<MachineState>();
    auto state = std::make_unique<AssemblerState>();
    LabelSplit split;
    AssembleEditorText(SourceOf(32000), *machine, *state, split);
    for (auto _ : bench) {
        // The result is not used, and without DoNotOptimize the compiler could drop the work that
        // makes it.
        benchmark::DoNotOptimize(CaptureProgram(split.Text, *machine, *state));
    }
}
BENCHMARK(BM_CaptureProgram)->Unit(benchmark::kMicrosecond);

// Assembly and capture are done once before the loop, so only the formatting is timed. The rate is
// given in instructions, not bytes.
void BM_FormatListing(benchmark::State& bench) {
    auto machine = std::make_unique<MachineState>();
    auto state = std::make_unique<AssemblerState>();
    LabelSplit split;
    AssembleEditorText(SourceOf(32000), *machine, *state, split);
    const AssembledProgram program = CaptureProgram(split.Text, *machine, *state);
    for (auto _ : bench) {
        benchmark::DoNotOptimize(FormatListing(program));
    }
    bench.SetItemsProcessed(bench.iterations() *
                            static_cast<std::int64_t>(program.Instructions.size()));
}
BENCHMARK(BM_FormatListing)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

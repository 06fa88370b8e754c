// SPDX-License-Identifier: GPL-3.0-or-later
// Writing and loading a data file, and Intel HEX, that hold the whole 64 KiB
// memory.
#include "datafiles/core/DataFile.h"
#include "datafiles/core/IntelHex.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Fills memory with the low byte of the address times 13. As 13 is odd, every run of 256 addresses
// holds each byte value once; address 20 gives 260, stored as 4.
std::unique_ptr<pelmora::MachineState> FilledMachine() {
    auto machine = std::make_unique<pelmora::MachineState>();
    for (std::size_t a = 0; a < machine->Memory.size(); ++a)
        machine->Memory[a] = static_cast<std::uint8_t>(a * 13);
    return machine;
}

constexpr pelmora::DataRange WholeMemory[] = {{0x0000, 0xFFFF}};

void BM_FormatWholeMemory(benchmark::State& state) {
    const auto machine = FilledMachine();
    for (auto _ : state)
        benchmark::DoNotOptimize(pelmora::FormatDataFile(*machine, WholeMemory, "today now"));
    // Counts the bytes of memory written out, not the longer text made from them.
    state.SetBytesProcessed(state.iterations() * 65536);
}
BENCHMARK(BM_FormatWholeMemory);

// The text is made once, outside the timing, and loaded into a second machine that every pass
// reuses. The rate counts characters of the file, so it does not compare directly with that of
// BM_FormatWholeMemory.
void BM_LoadWholeMemory(benchmark::State& state) {
    const std::string text = pelmora::FormatDataFile(*FilledMachine(), WholeMemory, "today now");
    auto machine = std::make_unique<pelmora::MachineState>();
    for (auto _ : state)
        benchmark::DoNotOptimize(pelmora::LoadDataFile(text, *machine));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadWholeMemory);

void BM_FormatIntelHexWholeMemory(benchmark::State& state) {
    const auto machine = FilledMachine();
    for (auto _ : state)
        benchmark::DoNotOptimize(pelmora::FormatIntelHex(*machine, WholeMemory));
    state.SetBytesProcessed(state.iterations() * 65536);
}
BENCHMARK(BM_FormatIntelHexWholeMemory);

// Follows BM_LoadWholeMemory with the HEX text, and again counts the characters read.
void BM_LoadIntelHexWholeMemory(benchmark::State& state) {
    const std::string text = pelmora::FormatIntelHex(*FilledMachine(), WholeMemory);
    auto machine = std::make_unique<pelmora::MachineState>();
    for (auto _ : state)
        benchmark::DoNotOptimize(pelmora::LoadIntelHex(text, *machine));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadIntelHexWholeMemory);

} // namespace

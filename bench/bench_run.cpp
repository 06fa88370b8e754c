// Full-speed Run against the bare executor: the loop's own cost per
// instruction is the difference.

#include "control/ExecutionControl.h"
#include "processor/Executor.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace pelmora;

constexpr std::int64_t kSteps = 1'000'000;

// LOOP: INR A / DCR B / JMP LOOP at 8000h, lines 1 to 3.
std::unique_ptr<Simulator> LoopProgram() {
    auto sim = std::make_unique<Simulator>();
    const std::uint8_t code[] = {0x3C, 0x05, 0xC3, 0x00, 0x80};
    std::copy(std::begin(code), std::end(code), sim->Machine.Memory.begin() + 0x8000);
    sim->Assembler.LineMap[0x8000] = 1;
    sim->Assembler.LineMap[0x8001] = 2;
    sim->Assembler.LineMap[0x8002] = 3;
    sim->Machine.ResetForRun();
    return sim;
}

struct QuietHost {
    std::int64_t PollEvents() { return 4096; }
    void DisplayRegs() {}
    void RefreshRAMDisplay() {}
    void ShowTimingReport(const TimingReport&) {}
    void ClearSelection() {}
    void SetButtons(const RunButtons&) {}
};

void BM_BareExecutor(benchmark::State& state) {
    auto sim = LoopProgram();
    for (auto _ : state) {
        for (std::int64_t i = 0; i < kSteps; ++i) {
            ExecuteInstruction(sim->Machine);
        }
        benchmark::DoNotOptimize(sim->Machine.TStates);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_BareExecutor)->Unit(benchmark::kMillisecond);

void BM_RunCode(benchmark::State& state) {
    auto sim = LoopProgram();
    ExecutionControl control(*sim);
    QuietHost host;
    for (auto _ : state) {
        const RunResult r = control.RunCode(host, kSteps);
        benchmark::DoNotOptimize(r.Steps);
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_RunCode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

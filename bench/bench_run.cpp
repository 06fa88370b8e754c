// The Run loop against the bare executor: the loop's own cost per
// instruction is the difference. Also what breakpoints and Step Out's watch
// cost a run (the stop map is read after every instruction whatever it
// holds, so neither should show).

#include "control/ExecutionControl.h"
#include "processor/Burst.h"
#include "processor/Executor.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace pelmora;

constexpr std::int64_t Steps = 1'000'000;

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

// Single Step's and Slow Run's path, one call per instruction.
void BM_ExecuteInstruction(benchmark::State& state) {
    auto sim = LoopProgram();
    for (auto _ : state) {
        for (std::int64_t i = 0; i < Steps; ++i) {
            ExecuteInstruction(sim->Machine);
        }
        benchmark::DoNotOptimize(sim->Machine.TStates);
    }
    state.SetItemsProcessed(state.iterations() * Steps);
}
BENCHMARK(BM_ExecuteInstruction)->Unit(benchmark::kMillisecond);

// The fast path with nothing around it.
void BM_BareBurst(benchmark::State& state) {
    auto sim = LoopProgram();
    const ExecutionControl control(*sim);
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunBurst(sim->Machine, Steps, control.Stops()).Steps);
    }
    state.SetItemsProcessed(state.iterations() * Steps);
}
BENCHMARK(BM_BareBurst)->Unit(benchmark::kMillisecond);

// Runs of Steps instructions through RunCode.
void TimeRuns(benchmark::State& state, ExecutionControl& control, const RunRequest& request) {
    QuietHost host;
    NoRunObserver none;
    for (auto _ : state) {
        const RunResult r = control.RunCode(host, request, none);
        benchmark::DoNotOptimize(r.Steps);
    }
    state.SetItemsProcessed(state.iterations() * Steps);
}

void BM_RunCode(benchmark::State& state) {
    auto sim = LoopProgram();
    ExecutionControl control(*sim);
    RunRequest request;
    request.StepLimit = Steps;
    TimeRuns(state, control, request);
}
BENCHMARK(BM_RunCode)->Unit(benchmark::kMillisecond);

// A hundred breakpoints elsewhere in memory.
void BM_RunCodeWithBreakpoints(benchmark::State& state) {
    auto sim = LoopProgram();
    ExecutionControl control(*sim);
    std::vector<std::uint16_t> breakpoints;
    for (int i = 0; i < 100; ++i)
        breakpoints.push_back(static_cast<std::uint16_t>(0x9000 + 3 * i));
    control.SetBreakpoints(breakpoints);
    RunRequest request;
    request.StepLimit = Steps;
    TimeRuns(state, control, request);
}
BENCHMARK(BM_RunCodeWithBreakpoints)->Unit(benchmark::kMillisecond);

// Step Out's burst, watching every return (the loop has none).
void BM_RunCodeUntilReturn(benchmark::State& state) {
    auto sim = LoopProgram();
    ExecutionControl control(*sim);
    RunRequest request;
    request.StepLimit = Steps;
    request.ReturnAbove = sim->Machine.SP;
    TimeRuns(state, control, request);
}
BENCHMARK(BM_RunCodeUntilReturn)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

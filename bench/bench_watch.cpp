// SPDX-License-Identifier: GPL-3.0-or-later
// What watch conditions cost a Run: none set (the plain Run), an empty set,
// and one or four conditions that never become true, which the loop tests
// after every instruction. And the Stack view's notes: reading them after
// a run replays it once, after one more step one step.

#include "control/ExecutionControl.h"
#include "control/History.h"
#include "control/StackNoteLog.h"
#include "control/Watches.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace pelmora;

constexpr std::int64_t Steps = 1'000'000;

// LOOP: INR A / DCR B / PUSH B / POP B / JMP LOOP at 8000h, lines 1 to 5.
std::unique_ptr<Simulator> LoopProgram() {
    auto sim = std::make_unique<Simulator>();
    const std::uint8_t code[] = {0x3C, 0x05, 0xC5, 0xC1, 0xC3, 0x00, 0x80};
    std::copy(std::begin(code), std::end(code), sim->Machine.Memory.begin() + 0x8000);
    const std::uint16_t starts[] = {0x8000, 0x8001, 0x8002, 0x8003, 0x8004};
    for (std::size_t i = 0; i < std::size(starts); ++i)
        sim->Assembler.LineMap[starts[i]] = static_cast<std::int16_t>(i + 1);
    sim->Machine.ResetForRun();
    return sim;
}

struct QuietHost {
    std::int64_t PollEvents() { return 4096; }
    void DisplayRegs() {}
    void RefreshRAMDisplay() {}
    void ShowTimingReport(const TimingReport&) {}
    void ClearSelection() {}
    void EnterPhase(RunPhase) {}
};

void RunWith(benchmark::State& state, const std::vector<const char*>& texts, bool set) {
    auto sim = LoopProgram();
    ExecutionControl control(*sim);
    WatchConditions conditions;
    std::vector<Watch> watches;
    watches.reserve(texts.size());
    for (const char* text : texts)
        watches.push_back(*ParseWatch(text, nullptr).Parsed);
    conditions.Set(std::move(watches));
    if (set)
        control.SetConditions(&conditions);
    QuietHost host;
    NoRunObserver none;
    for (auto _ : state) {
        const RunResult r = control.RunCode(host, RunRequest{.StepLimit = Steps}, none);
        benchmark::DoNotOptimize(r.Steps);
    }
    state.SetItemsProcessed(state.iterations() * Steps);
}

void BM_RunWithoutConditions(benchmark::State& state) {
    RunWith(state, {}, false);
}
BENCHMARK(BM_RunWithoutConditions)->Unit(benchmark::kMillisecond);

void BM_RunWithAnEmptySet(benchmark::State& state) {
    RunWith(state, {}, true);
}
BENCHMARK(BM_RunWithAnEmptySet)->Unit(benchmark::kMillisecond);

void BM_RunWithOneCondition(benchmark::State& state) {
    RunWith(state, {"[9000h] = 05"}, true);
}
BENCHMARK(BM_RunWithOneCondition)->Unit(benchmark::kMillisecond);

void BM_RunWithFourConditions(benchmark::State& state) {
    RunWith(state, {"[9000h] = 05", "HL = 1234", "SP < 1000", "PC = 9000"}, true);
}
BENCHMARK(BM_RunWithFourConditions)->Unit(benchmark::kMillisecond);

// The Stack view's first look after a Run of Steps instructions (capped at
// the replay's million), then its look after one more Single Step.
void BM_StackNotesAfterARun(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto sim = LoopProgram();
        ExecutionControl control(*sim);
        History history(*sim, control);
        history.Start();
        QuietHost host;
        history.RunCode(host, RunRequest{.StepLimit = Steps});
        StackNoteLog notes([](std::uint16_t) { return 1; });
        state.ResumeTiming();
        benchmark::DoNotOptimize(notes.Notes(history.Log, sim->Machine).Read(sim->Machine, 16));
    }
    state.SetItemsProcessed(state.iterations() * Steps);
}
BENCHMARK(BM_StackNotesAfterARun)->Unit(benchmark::kMillisecond);

void BM_StackNotesAfterAStep(benchmark::State& state) {
    auto sim = LoopProgram();
    ExecutionControl control(*sim);
    History history(*sim, control);
    history.Start();
    QuietHost host;
    history.RunCode(host, RunRequest{.StepLimit = Steps});
    StackNoteLog notes([](std::uint16_t) { return 1; });
    notes.Notes(history.Log, sim->Machine);
    for (auto _ : state) {
        history.RunCode(host, RunRequest{.StepLimit = 1});
        benchmark::DoNotOptimize(notes.Notes(history.Log, sim->Machine).Read(sim->Machine, 16));
    }
}
BENCHMARK(BM_StackNotesAfterAStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// SPDX-License-Identifier: GPL-3.0-or-later
// Real-time pacing (CPU > Clock, pelmora-run --clock): a loop run for ten
// simulated seconds at each clock of the menu, against the wall clock. The
// counter error_pct is how far the wall clock ended from the simulated
// time, in per cent of it (the aim: within 1 %); slips counts the times the
// run fell so far behind that it took a new anchor. Each run takes about
// ten seconds of wall time: run one with --benchmark_filter=BM_Paced/1000$.

#include "control/ExecutionControl.h"
#include "control/Pacer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace pelmora;

constexpr std::int64_t Seconds = 10;

// LOOP: INR A / DCR B / JMP LOOP at 8000h: 18 T-states a round of three.
std::unique_ptr<Simulator> LoopProgram() {
    auto sim = std::make_unique<Simulator>();
    const std::uint8_t code[] = {0x3C, 0x05, 0xC3, 0x00, 0x80};
    std::copy(std::begin(code), std::end(code), sim->Machine.Memory.begin() + 0x8000);
    for (std::size_t a = 0; a < 3; ++a)
        sim->Assembler.LineMap[0x8000 + a] = static_cast<std::int16_t>(a + 1);
    sim->Machine.ResetForRun();
    return sim;
}

// The runner's way of waiting: the steady clock and a plain sleep.
struct SleepingHost {
    std::int64_t PollEvents() { return 4096; }
    void DisplayRegs() {}
    void RefreshRAMDisplay() {}
    void ShowTimingReport(const TimingReport&) {}
    void ClearSelection() {}
    void EnterPhase(RunPhase) {}
    static std::int64_t NowNs() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    static void WaitFor(std::int64_t ns) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
    }
};

void BM_Paced(benchmark::State& state) {
    const std::int64_t hz = state.range(0);
    double errorPct = 0;
    int slips = 0;
    for (auto _ : state) {
        auto sim = LoopProgram();
        ExecutionControl control(*sim);
        Pacer pacer(hz);
        control.SetPacer(&pacer);
        SleepingHost host;
        // Rounds of three instructions, 18 T-states each: ten seconds' worth.
        const std::int64_t steps = Seconds * hz / 18 * 3;
        const std::int64_t start = SleepingHost::NowNs();
        control.RunCode(host, steps);
        // The last slice ran at once: its time is still to come.
        const std::int64_t tStates = sim->Machine.TStates;
        std::int64_t wait = pacer.WaitNs(tStates, SleepingHost::NowNs());
        while (wait > 0) {
            SleepingHost::WaitFor(wait);
            wait = pacer.WaitNs(tStates, SleepingHost::NowNs());
        }
        const double real = static_cast<double>(SleepingHost::NowNs() - start);
        const double simulated = static_cast<double>(tStates) * 1e9 / static_cast<double>(hz);
        errorPct = (real - simulated) / simulated * 100.0;
        slips = pacer.Restarts();
    }
    state.counters["error_pct"] = errorPct;
    state.counters["slips"] = slips;
}
BENCHMARK(BM_Paced)
    ->Arg(RealTimeHz)
    ->Arg(1'000'000)
    ->Arg(100'000)
    ->Arg(10'000)
    ->Arg(1'000)
    ->Arg(100)
    ->Arg(10)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();

// SPDX-License-Identifier: GPL-3.0-or-later
// What keeping the history costs, and what going back takes.
//
// BM_RunWithHistory: Run with the history kept against Run without, paired in
// every iteration (the order alternates), at the window's pace (the count of
// instructions between two polls adapted to a poll a millisecond, as the
// window's host does) and at the runner's (2^20 instructions a poll), for
// runs of about 10 and 100 million instructions.
// Counters: instructions per second of each, and with_vs_without, the median
// of the paired ratios.
//
// BM_GoingBack: a Run of about 100 million instructions that ends by itself
// (report, Reset), then the first Step Back (the Reset), the second (the last
// instruction) and the slowest of ten more; Run Back with a breakpoint the run
// never reached (it executes the whole history once, then lands on the start)
// and, after the same run again, Run Back without breakpoints; each against
// the time of the run.
//
// BM_HistoryMemory/100 and /1000: the history's peak memory for runs of 100
// and 1000 million instructions at the window's pace, and the process's peak
// resident size. Heavy: run them alone (--benchmark_filter=BM_HistoryMemory).

#include "control/History.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace pelmora;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// OUTER: LXI B,0000 / INNER: MOV M,C / DCX B / MOV A,B / ORA C / JNZ INNER /
// DCX D / MOV A,D / ORA E / JNZ OUTER / HLT, after LXI D,outer: 327,685
// instructions a pass of the outer loop, a memory byte written on each pass
// of the inner one.
constexpr std::int64_t PerOuterPass = 5 * 65536 + 5;

std::unique_ptr<Simulator> CountingProgram(std::uint16_t outer) {
    auto sim = std::make_unique<Simulator>();
    const std::uint8_t code[] = {0x11,
                                 static_cast<std::uint8_t>(outer),
                                 static_cast<std::uint8_t>(outer >> 8), // LXI D
                                 0x01,
                                 0x00,
                                 0x00, // LXI B
                                 0x71,
                                 0x0B,
                                 0x78,
                                 0xB1,
                                 0xC2,
                                 0x06,
                                 0x80, // MOV M,C / DCX B / MOV A,B / ORA C / JNZ
                                 0x1B,
                                 0x7A,
                                 0xB3,
                                 0xC2,
                                 0x03,
                                 0x80,  // DCX D / MOV A,D / ORA E / JNZ
                                 0x76}; // HLT
    const std::uint16_t starts[] = {0x8000, 0x8003, 0x8006, 0x8007, 0x8008, 0x8009,
                                    0x800A, 0x800D, 0x800E, 0x800F, 0x8010, 0x8013};
    std::copy(std::begin(code), std::end(code), sim->Machine.Memory.begin() + 0x8000);
    std::int16_t line = 1;
    for (const std::uint16_t a : starts)
        sim->Assembler.LineMap[a] = line++;
    sim->Machine.ResetForRun();
    return sim;
}

std::uint16_t OuterPassesFor(std::int64_t instructions) {
    return static_cast<std::uint16_t>(instructions / PerOuterPass);
}

// A host that polls as the window does (Fixed 0) or every Fixed instructions.
class PacedHost {
public:
    explicit PacedHost(std::int64_t fixed = 0) : Fixed(fixed) {}

    void BeginRun() {
        Last = Clock::now();
        Count = 1024;
    }
    std::int64_t PollEvents() {
        if (Fixed > 0)
            return Fixed;
        const Clock::time_point now = Clock::now();
        const double since = std::chrono::duration<double, std::nano>(now - Last).count();
        Last = now;
        const double scale = since <= 0 ? 4.0 : std::clamp(1e6 / since, 0.25, 4.0);
        Count = std::clamp(static_cast<std::int64_t>(static_cast<double>(Count) * scale),
                           std::int64_t{1}, std::int64_t{1} << 22);
        return Count;
    }
    void ProcessEvents() {}
    void DisplayRegs() {}
    void RefreshRAMDisplay() {}
    void ShowTimingReport(const TimingReport&) {}
    void ClearSelection() {}
    void EnterPhase(RunPhase) {}
    void GotoLine(int) {}

private:
    std::int64_t Fixed;
    std::int64_t Count = 1024;
    Clock::time_point Last = Clock::now();
};

double Median(std::vector<double> values) {
    std::nth_element(values.begin(),
                     values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void BM_RunWithHistory(benchmark::State& state) {
    auto sim = CountingProgram(OuterPassesFor(state.range(1) * 1'000'000));
    const MachineState start = sim->Machine;
    ExecutionControl control(*sim);
    History history(*sim, control);
    PacedHost host(state.range(0));
    NoRunObserver none;

    Clock::duration withTime{}, withoutTime{};
    std::vector<double> ratios;
    std::int64_t instructions = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        Clock::duration with{}, without{};
        const auto timeWithout = [&] {
            sim->Machine = start;
            host.BeginRun();
            const auto t0 = Clock::now();
            instructions += control.RunCode(host, RunRequest{}, none).Steps;
            without = Clock::now() - t0;
        };
        const auto timeWith = [&] {
            sim->Machine = start;
            history.Start(); // at the assembly, not part of Run
            host.BeginRun();
            const auto t0 = Clock::now();
            history.RunCode(host);
            with = Clock::now() - t0;
        };
        if (runs % 2 == 0)
            timeWithout(), timeWith();
        else
            timeWith(), timeWithout();
        withTime += with;
        withoutTime += without;
        ratios.push_back(Seconds(without) / Seconds(with));
        state.SetIterationTime(Seconds(with));
        ++runs;
    }
    state.counters["without_ips"] = static_cast<double>(instructions) / Seconds(withoutTime);
    state.counters["with_ips"] = static_cast<double>(instructions) / Seconds(withTime);
    state.counters["with_vs_without"] = Median(ratios);
    state.counters["snapshots"] = static_cast<double>(history.Log.SnapshotCount());
}
BENCHMARK(BM_RunWithHistory)
    ->ArgNames({"fixed_pace", "million"})
    ->Args({0, 10})
    ->Args({0, 100})
    ->Args({std::int64_t{1} << 20, 10})
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

template <typename F> double Milliseconds(F&& f) {
    const auto t0 = Clock::now();
    f();
    return Seconds(Clock::now() - t0) * 1000;
}

void BM_GoingBack(benchmark::State& state) {
    auto sim = CountingProgram(OuterPassesFor(100'000'000));
    const MachineState start = sim->Machine;
    ExecutionControl control(*sim);
    History history(*sim, control);
    PacedHost host;
    RunResult run;
    const auto runOnce = [&] {
        sim->Machine = start;
        history.Start();
        host.BeginRun();
        return Milliseconds([&] { run = history.RunCode(host); });
    };
    for (auto _ : state) {
        const double runMs = runOnce();
        state.counters["run_ms"] = runMs;
        state.counters["instructions"] = static_cast<double>(run.Steps);
        state.counters["step_back_reset_ms"] = Milliseconds([&] { history.StepBackCode(host); });
        state.counters["step_back_ms"] = Milliseconds([&] { history.StepBackCode(host); });
        double slowest = 0;
        for (int i = 0; i < 10; ++i)
            slowest = std::max(slowest, Milliseconds([&] { history.StepBackCode(host); }));
        state.counters["step_back_10_max_ms"] = slowest;

        const std::uint16_t never[] = {0x9000};
        control.SetBreakpoints(never);
        state.counters["run_back_scan_ms"] = Milliseconds([&] { history.RunBackCode(host); });
        state.counters["scan_vs_run"] = state.counters["run_back_scan_ms"] / runMs;

        control.SetBreakpoints({});
        state.counters["run2_ms"] = runOnce();
        state.counters["run_back_start_ms"] = Milliseconds([&] { history.RunBackCode(host); });
        state.SetIterationTime(runMs / 1000);
    }
}
BENCHMARK(BM_GoingBack)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024; // KiB on Linux
}

void BM_HistoryMemory(benchmark::State& state) {
    const std::int64_t millions = state.range(0);
    auto sim = CountingProgram(OuterPassesFor(millions * 1'000'000));
    ExecutionControl control(*sim);
    History history(*sim, control);
    PacedHost host;
    const double before = PeakResidentMiB();
    for (auto _ : state) {
        history.Start();
        host.BeginRun();
        const double ms = Milliseconds([&] {
            state.counters["instructions"] = static_cast<double>(history.RunCode(host).Steps);
        });
        state.SetIterationTime(ms / 1000);
        state.counters["step_back_ms"] = Milliseconds([&] {
            history.StepBackCode(host); // the Reset
            history.StepBackCode(host);
        });
    }
    const double mib = 1024.0 * 1024.0;
    state.counters["peak_history_MiB"] = static_cast<double>(history.Log.PeakMemoryBytes()) / mib;
    state.counters["snapshots"] = static_cast<double>(history.Log.SnapshotCount());
    state.counters["rss_peak_MiB"] = PeakResidentMiB();
    state.counters["rss_before_MiB"] = before;
}
BENCHMARK(BM_HistoryMemory)
    ->ArgName("million")
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

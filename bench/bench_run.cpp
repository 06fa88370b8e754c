// SPDX-License-Identifier: GPL-3.0-or-later
// The Run loop against the bare executor: the loop's own cost per
// instruction is the difference. The same with the whole documented 8085.
// Also what breakpoints and Step Out's watch cost a run (the stop map is read
// after every instruction whatever it holds, so neither should show), what a
// device on the ports costs IN and OUT, and Step Over of a long call set
// against Run and Slow Run of the same code.

#include "control/ExecutionControl.h"
#include "control/InterruptInputs.h"
#include "devices/Kdc8279.h"
#include "devices/Pit8253.h"
#include "devices/Ppi8255.h"
#include "processor/Burst.h"
#include "processor/Executor.h"
#include "support/ToyDevices.h"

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
    void EnterPhase(RunPhase) {}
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

// The whole documented 8085 off (0), on with no input pending (1), and on
// with an RST 7.5 edge latched but masked (2): neither may cost Run
// anything, as the inputs are looked at only between two bursts.
void BM_RunCodeFullSet(benchmark::State& state) {
    auto sim = LoopProgram();
    SetFullInstructionSet(sim->Machine, state.range(0) != 0);
    if (state.range(0) == 2) {
        sim->Machine.Int.IE = true;
        RaiseInterrupt(sim->Machine, InterruptInput::Rst75);
    }
    ExecutionControl control(*sim);
    RunRequest request;
    request.StepLimit = Steps;
    TimeRuns(state, control, request);
}
BENCHMARK(BM_RunCodeFullSet)
    ->ArgName("full")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

// Port traffic with nothing attached (0) and with a device on port 40h (1):
//   8000 LOOP: OUT 10 / IN 10 / OUT 40 / IN 40 / JMP LOOP
// Without devices a burst indexes the latches as before there were any; with
// one, every IN and OUT is a call on the attached list.
void BM_RunPorts(benchmark::State& state) {
    auto sim = std::make_unique<Simulator>();
    const std::uint8_t code[] = {0xD3, 0x10, 0xDB, 0x10, 0xD3, 0x40, 0xDB, 0x40, 0xC3, 0x00, 0x80};
    std::copy(std::begin(code), std::end(code), sim->Machine.Memory.begin() + 0x8000);
    std::int16_t line = 1;
    for (const std::uint16_t a : {0x8000, 0x8002, 0x8004, 0x8006, 0x8008})
        sim->Assembler.LineMap[a] = line++;
    sim->Machine.ResetForRun();
    if (state.range(0) != 0 &&
        !sim->Machine.Devices.Attach(std::make_unique<OutCounter>(), 0).empty())
        state.SkipWithError("the device was refused");
    ExecutionControl control(*sim);
    RunRequest request;
    request.StepLimit = Steps;
    TimeRuns(state, control, request);
}
BENCHMARK(BM_RunPorts)->ArgName("device")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Run with the trainer kit's chips: nothing attached (0); an 8255, an 8253
// counting in mode 3 and an 8279 attached (1); the same with the whole 8085
// and OUT0 wired to RST 7.5, masked, so that bursts end before each of its
// rises, every 2000 T-states (2). The loop is LOOP: INR A / DCR B / JMP LOOP,
// with no port traffic: what attaching the kit costs a program's own code.
void BM_RunKit(benchmark::State& state) {
    auto sim = LoopProgram();
    MachineState& m = sim->Machine;
    if (state.range(0) != 0) {
        auto pit = std::make_unique<Pit8253>(0x84);
        pit->Write(0x87, 0x36); // counter 0, mode 3
        pit->Write(0x84, 0xE8);
        pit->Write(0x84, 0x03); // 1000
        if (state.range(0) == 2) {
            SetFullInstructionSet(m, true);
            pit->WireOut0(InterruptLine::Rst75);
        }
        const bool attached = m.Devices.Attach(std::make_unique<Ppi8255>(0x80), 0).empty() &&
                              m.Devices.Attach(std::move(pit), 0).empty() &&
                              m.Devices.Attach(std::make_unique<Kdc8279>(0xC0), 0).empty();
        if (!attached)
            state.SkipWithError("a chip was refused");
    }
    ExecutionControl control(*sim);
    RunRequest request;
    request.StepLimit = Steps;
    TimeRuns(state, control, request);
}
BENCHMARK(BM_RunKit)->ArgName("kit")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A hundred breakpoints elsewhere in memory.
void BM_RunCodeWithBreakpoints(benchmark::State& state) {
    auto sim = LoopProgram();
    ExecutionControl control(*sim);
    std::vector<std::uint16_t> breakpoints;
    breakpoints.reserve(100);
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

// Step Over against Run and Slow Run on one long subroutine:
//   8000 CALL LONG / 8003 HLT
//   8004 LONG: MVI D,04 / OUTER: LXI B,FFFF / INNER: DCX B / MOV A,B / ORA C
//        JNZ INNER / DCR D / JNZ OUTER / RET
// about a million instructions inside the call.
std::unique_ptr<Simulator> LongCallProgram() {
    auto sim = std::make_unique<Simulator>();
    const std::uint8_t code[] = {0xCD, 0x04, 0x80, 0x76, 0x16, 0x04, 0x01, 0xFF, 0xFF, 0x0B,
                                 0x78, 0xB1, 0xC2, 0x09, 0x80, 0x15, 0xC2, 0x06, 0x80, 0xC9};
    std::copy(std::begin(code), std::end(code), sim->Machine.Memory.begin() + 0x8000);
    const std::uint16_t starts[] = {0x8000, 0x8003, 0x8004, 0x8006, 0x8009, 0x800A,
                                    0x800B, 0x800C, 0x800F, 0x8010, 0x8013};
    std::int16_t line = 1;
    for (const std::uint16_t a : starts)
        sim->Assembler.LineMap[a] = line++;
    sim->Machine.ResetForRun();
    return sim;
}

struct QuietSteppingHost : QuietHost {
    void GotoLine(int) {}
    void ProcessEvents() {}
};

// Run from 8000h to the HLT: the speed to match.
void BM_RunLongCall(benchmark::State& state) {
    auto sim = LongCallProgram();
    ExecutionControl control(*sim);
    QuietHost host;
    std::int64_t steps = 0;
    for (auto _ : state) {
        steps += control.RunCode(host).Steps; // ends at the HLT, then Reset
    }
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_RunLongCall)->Unit(benchmark::kMillisecond);

// Step Over of the CALL: the same code through the Run loop, stopping on
// the return to 8003h.
void BM_StepOverLongCall(benchmark::State& state) {
    auto sim = LongCallProgram();
    ExecutionControl control(*sim);
    QuietSteppingHost host;
    std::int64_t steps = 0;
    for (auto _ : state) {
        sim->Machine.ResetForRun();
        const DebugResult r = control.StepOverCode(host);
        if (r.End != DebugEnd::Reached || r.Address != 0x8003)
            state.SkipWithError("Step Over did not return to 8003h");
        steps += r.Steps;
    }
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_StepOverLongCall)->Unit(benchmark::kMillisecond);

// Slow Run through the same call, one instruction at a time with a host
// that refreshes nothing: Slow Run's speed before the window's refreshes,
// which cost far more than this.
void BM_SlowRunLongCall(benchmark::State& state) {
    auto sim = LongCallProgram();
    ExecutionControl control(*sim);
    QuietSteppingHost host;
    std::int64_t steps = 0;
    for (auto _ : state) {
        sim->Machine.ResetForRun();
        steps += control.SlowRunCode(host).Steps;
    }
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_SlowRunLongCall)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

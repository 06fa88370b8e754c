// SPDX-License-Identifier: GPL-3.0-or-later
// The executor against the reference interpreter, family by family.
//
// Each benchmark runs one endless micro-program of an instruction family
// (and two whole programs, a delay loop and a realistic mix):
// every iteration runs it for the same number of instructions through the
// two reference interpreters (ReferenceInterpreter.cpp, the plain switch, and
// ThreadedReference.cpp, threaded code), through the fast path
// (RunBurst with the stop map of the assembled program, as Run uses it) and
// through ExecuteInstruction one call at a time (Single Step's path), and the
// fast path again on the chip model, in an order that changes from one
// iteration to the next, and checks that the first four end in the same
// state. Counters: instructions per second of each,
// and fast_vs_ref and fast_vs_threaded, the medians over the iterations of
// the fast path's speed divided by each reference's (1.0: as fast), and
// chip_vs_classic, the chip model's speed divided by the classic one's. Pin
// it to one CPU for steady figures: taskset -c 3 build-bench/bench/bench_processor

#include "ReferenceInterpreter.h"
#include "ThreadedReference.h"
#include "assembler/AssemblyText.h"
#include "control/InterruptInputs.h"
#include "control/Simulator.h"
#include "processor/Burst.h"
#include "processor/Executor.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pelmora;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t StepsPerRun = 2'000'000;

struct Family {
    const char* Name;
    const char* Source; // lines joined by CR LF below; an endless loop
};

// clang-format off
const Family Families[] = {
    {"MOV", "LXI H,9000|LOOP: MOV B,A|MOV C,B|MOV D,C|MOV E,D|MOV A,E|MOV M,A|MOV B,M|MOV C,D"
            "|MOV D,E|MOV E,B|MOV A,C|MOV L,L|MOV H,H|MOV M,B|MOV A,M|MOV B,C|JMP LOOP"},
    {"ALU", "MVI B,13|MVI C,57|MVI D,9A|MVI E,DE|LXI H,9000|LOOP: ADD B|ADC C|SUB D|SBB E|ANA H"
            "|XRA L|ORA A|CMP B|ADI 12|ACI 34|SUI 05|SBI 06|ANI F7|XRI 55|ORI 01|CPI 80|ADD M"
            "|JMP LOOP"},
    // One register counted up: each INR waits for the one before.
    {"INR", "LOOP: INR A|INR A|INR A|INR A|INR A|INR A|INR A|INR A|INR A|INR A|INR A|INR A"
            "|INR A|INR A|INR A|INR A|JMP LOOP"},
    {"INR_DCR", "LXI H,9000|LOOP: INR A|DCR B|INR C|DCR D|INR E|DCR A|INR B|DCR C|INR D|DCR E"
                "|INR M|DCR M|INR A|DCR B|JMP LOOP"},
    {"INX_DCX", "LOOP: INX B|DCX D|INX H|DCX B|INX D|DCX H|INX SP|DCX SP|INX B|DCX D|INX H"
                "|DCX B|INX D|DCX H|JMP LOOP"},
    // XRA A gives Z and P set, CY and S clear: half the jumps are taken,
    // and each goes to the next instruction either way.
    {"Jcc", "XRA A|LOOP: JZ A1|A1: JNZ A2|A2: JC A3|A3: JNC A4|A4: JPE A5|A5: JPO A6|A6: JP A7"
            "|A7: JM A8|A8: JZ A9|A9: JNC A10|A10: JNZ A11|A11: JP A12|A12: JMP LOOP"},
    {"CALL_RET", "LXI SP,FFF0|LOOP: CALL SUB|CALL SUB|CALL SUB|CALL SUB|CALL SUB|CALL SUB"
                 "|CALL SUB|JMP LOOP|SUB: RET"},
    {"Ccc_Rcc", "LXI SP,FFF0|XRA A|LOOP: CZ S1|CNZ S1|CNC S2|CC S2|CPE S1|CPO S2|CP S2|CM S1"
                "|JMP LOOP|S1: RNZ|RC|RPO|RZ|S2: RM|RPE|RNC|RET"},
    {"PUSH_POP", "LXI SP,FFF0|LOOP: PUSH B|PUSH D|PUSH H|PUSH PSW|POP PSW|POP H|POP D|POP B"
                 "|PUSH H|PUSH B|POP D|POP H|PUSH PSW|POP B|JMP LOOP"},
    {"DAA", "XRA A|LOOP: ADI 19|DAA|ADI 27|DAA|ADI 58|DAA|ACI 99|DAA|SUI 03|DAA|ADI 05|DAA"
            "|JMP LOOP"},
    // Port traffic: what a program that drives LEDs or reads switches does.
    {"IN_OUT", "MVI A,01|LOOP: OUT 10|IN 10|OUT 11|IN 20|RLC|OUT 12|IN 12|OUT 80|IN 81"
               "|JMP LOOP"},
    // A 16-bit delay loop, as the Delay Designer writes them.
    {"Delay", "LOOP: LXI D,0000|INNER: DCX D|MOV A,D|ORA E|JNZ INNER|JMP LOOP"},
    // A block copy with a per-byte checksum subroutine that keeps a BCD sum
    // in memory and spins a short delay loop, over and over.
    {"Mix", "LXI SP,FFF0|START: MVI C,20|OUTER: LXI H,9000|LXI D,A000|MVI B,40|COPY: MOV A,M"
            "|XCHG|MOV M,A|XCHG|INX H|INX D|CALL SUM|DCR B|JNZ COPY|DCR C|JNZ OUTER|JMP START"
            "|SUM: PUSH PSW|PUSH B|MOV B,A|LDA B000|ADD B|DAA|STA B000|MVI A,03|DELAY: DCR A"
            "|JNZ DELAY|POP B|POP PSW|RET"},
};
// clang-format on

std::string CrLf(const char* source) {
    std::string text = source;
    for (std::size_t at = 0; (at = text.find('|', at)) != std::string::npos;)
        text.replace(at, 1, "\r\n");
    return text;
}

// The program assembled and ready, memory around it filled, and the stop
// map Run would use (non-zero where no instruction starts).
struct Prepared {
    std::unique_ptr<Simulator> Sim = std::make_unique<Simulator>();
    std::unique_ptr<StopMap> Stops = std::make_unique<StopMap>();
    bool Ok = false;
};

Prepared Prepare(const Family& family) {
    Prepared p;
    for (int i = 0; i < 0x100; ++i)
        p.Sim->Machine.Memory[0x9000 + i] = static_cast<std::uint8_t>(i * 37 + 11);
    LabelSplit split;
    p.Ok = AssembleEditorText(CrLf(family.Source), p.Sim->Machine, p.Sim->Assembler, split);
    for (int a = 0; a < 65536; ++a)
        (*p.Stops)[a] = p.Sim->Assembler.LineMap[a] == 0 ? 1 : 0;
    return p;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(),
                     values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void BM_Family(benchmark::State& state, const Family& family) {
    Prepared p = Prepare(family);
    if (!p.Ok) {
        state.SkipWithError(p.Sim->Assembler.AsmErrorMessage.c_str());
        return;
    }
    const MachineState& start = p.Sim->Machine;
    auto ref = std::make_unique<MachineState>(start);
    auto fast = std::make_unique<MachineState>(start);
    auto step = std::make_unique<MachineState>(start);

    auto threaded = std::make_unique<MachineState>(start);
    // The same program on the chip model, for its cost against the classic one.
    auto chipStart = std::make_unique<MachineState>(start);
    SetProcessorModel(*chipStart, ProcessorModel::Chip);
    auto chip = std::make_unique<MachineState>(*chipStart);

    Clock::duration refTime{}, threadedTime{}, fastTime{}, stepTime{};
    std::vector<double> ratios, threadedRatios, chipRatios;
    bool agree = true;
    bool endedEarly = false;
    std::int64_t runs = 0;
    for (auto _ : state) {
        *ref = start;
        *threaded = start;
        *fast = start;
        *step = start;
        *chip = *chipStart;
        Clock::duration r{}, th{}, f{}, s{}, c{};
        const auto timeRef = [&] {
            const auto t0 = Clock::now();
            bench::ReferenceRun(*ref, StepsPerRun);
            r = Clock::now() - t0;
        };
        const auto timeThreaded = [&] {
            const auto t0 = Clock::now();
            bench::ThreadedReferenceRun(*threaded, StepsPerRun);
            th = Clock::now() - t0;
        };
        const auto timeFast = [&] {
            const auto t0 = Clock::now();
            const BurstResult b = RunBurst(*fast, StepsPerRun, *p.Stops);
            f = Clock::now() - t0;
            endedEarly |= b.Steps != StepsPerRun;
        };
        const auto timeChip = [&] {
            const auto t0 = Clock::now();
            std::int64_t left = StepsPerRun;
            while (left > 0)
                left -= RunBurst(*chip, left, *p.Stops).Steps;
            c = Clock::now() - t0;
        };
        const auto timeStep = [&] {
            const auto t0 = Clock::now();
            for (std::int64_t i = 0; i < StepsPerRun; ++i)
                ExecuteInstruction(*step);
            s = Clock::now() - t0;
        };
        // Each runs first, second, ... and last in turn, so that none of them
        // always meets the caches or the clock as another left them.
        const std::function<void()> paths[] = {timeRef, timeThreaded, timeFast, timeStep, timeChip};
        constexpr std::size_t count = std::size(paths);
        for (std::size_t i = 0; i < count; ++i)
            paths[(static_cast<std::size_t>(runs) + i) % count]();
        agree &= *ref == *fast && *fast == *step && *threaded == *fast;
        refTime += r;
        threadedTime += th;
        fastTime += f;
        stepTime += s;
        ratios.push_back(Seconds(r) / Seconds(f));
        threadedRatios.push_back(Seconds(th) / Seconds(f));
        chipRatios.push_back(Seconds(f) / Seconds(c));
        state.SetIterationTime(Seconds(f));
        ++runs;
    }
    if (!agree || endedEarly) {
        state.SkipWithError(endedEarly ? "the burst ended before its count"
                                       : "the four paths disagree on the final state");
        return;
    }
    const double total = static_cast<double>(StepsPerRun * runs);
    state.counters["ref_ips"] = total / Seconds(refTime);
    state.counters["threaded_ips"] = total / Seconds(threadedTime);
    state.counters["fast_ips"] = total / Seconds(fastTime);
    state.counters["step_ips"] = total / Seconds(stepTime);
    state.counters["fast_vs_ref"] = Median(ratios);
    state.counters["fast_vs_threaded"] = Median(threadedRatios);
    state.counters["chip_vs_classic"] = Median(chipRatios);
}

void RegisterFamilies() {
    for (const Family& family : Families)
        benchmark::RegisterBenchmark((std::string("BM_Family/") + family.Name).c_str(),
                                     [&family](benchmark::State& s) { BM_Family(s, family); })
            ->UseManualTime()
            ->MinTime(0.5)
            ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    RegisterFamilies();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

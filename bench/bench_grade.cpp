// SPDX-License-Identifier: GPL-3.0-or-later
// pelmora-grade's throughput: a class of 1,000 submissions, 10 cases each,
// every case a run of about 100,000 instructions, checked on 4 threads as
// the command does it, report included. And one such case alone.

#include "cli/CaseCheck.h"
#include "cli/Cases.h"
#include "grade/GradeMain.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// HL counted down from the word at 9000 (4 instructions a turn), then 01 into 9003.
const char* const Countdown = "        LHLD 9000\r\n"
                              "AGAIN:\r\n"
                              "        DCX H\r\n"
                              "        MOV A,H\r\n"
                              "        ORA L\r\n"
                              "        JNZ AGAIN\r\n"
                              "        MVI A,01\r\n"
                              "        STA 9003\r\n"
                              "        HLT\r\n";

// Ten cases of 24,990 to 25,000 turns: about 100,000 instructions each.
std::string CaseFile() {
    // Each case is an Input line with the start memory and an Expect line with what must hold
    // after the run.
    std::string text = "# 25,000 turns, give or take\n";
    for (int k = 0; k < 10; ++k) {
        char line[96];
        // LHLD takes L from 9000 and H from 9001, so the low byte comes first: k = 0 gives A8,61,
        // which is 61A8H or 25,000 turns, and 1 + 4 * 25,000 + 3 = 100,004 instructions. At k = 9
        // the count is 619FH, 24,991 turns and 99,968 instructions, still above the 99900 that
        // every case expects.
        std::snprintf(line, sizeof line, "Input --mem 9000=%02X,61\nExpect 9003=01 STEPS>=99900\n",
                      0xA8 - k);
        text += line;
    }
    return text;
}

// Owns a temporary directory holding the submissions and the case file; the report goes in there
// too, so the destructor removes everything together.
struct ClassFolder {
    fs::path Dir;
    ClassFolder() {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/pelmora-bench-grade-XXXXXX";
        Dir = mkdtemp(pattern);
        fs::create_directory(Dir / "class");
        for (int i = 0; i < 1000; ++i) {
            // Binary mode keeps the CR LF line ends as they are.
            std::ofstream(Dir / "class" / ("student" + std::to_string(i) + ".asm"),
                          std::ios::binary)
                << Countdown;
        }
        std::ofstream(Dir / "lab.cases", std::ios::binary) << CaseFile();
    }
    ~ClassFolder() { fs::remove_all(Dir); }
};

void BM_GradeAThousandSubmissionsOnFourThreads(benchmark::State& state) {
    const ClassFolder folder;
    std::FILE* quiet = std::fopen("/dev/null", "w");
    const std::vector<std::string> args{"--jobs",
                                        "4",
                                        "-o",
                                        (folder.Dir / "out").string(),
                                        (folder.Dir / "lab.cases").string(),
                                        (folder.Dir / "class").string()};
    // The folder is built before the loop, so only the grading is timed.
    for (auto _ : state) {
        if (pelmora::grade::GradeMain(args, quiet, quiet) != 0) {
            state.SkipWithError("pelmora-grade failed");
            break;
        }
    }
    std::fclose(quiet);
    // The count is for one iteration: 1000 submissions * 10 cases * 100,000 instructions, a
    // nominal 10^9, divided by the elapsed time.
    state.counters["instructions/s"] =
        benchmark::Counter(1000.0 * 10 * 100000, benchmark::Counter::kIsIterationInvariantRate);
}
// Real time, because the main thread's CPU time would leave out work done on other threads.
BENCHMARK(BM_GradeAThousandSubmissionsOnFourThreads)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

void BM_CheckOneCaseOfAHundredThousandInstructions(benchmark::State& state) {
    // Parsed once, outside the timing; std::get throws if ReadCases returned its other
    // alternative.
    const auto cases =
        std::get<std::vector<pelmora::cli::TestCase>>(pelmora::cli::ReadCases(CaseFile(), "/"));
    for (auto _ : state) {
        // The first case is the longest, with the full 25,000 turns.
        const auto r = pelmora::cli::CheckCase(Countdown, cases[0], {});
        benchmark::DoNotOptimize(r.Steps);
    }
}
BENCHMARK(BM_CheckOneCaseOfAHundredThousandInstructions)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

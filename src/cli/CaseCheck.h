// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs a program once per case, as pelmora-run would with the case's
// options, and compares the end state with what the case expects.

#include "cli/Cases.h"
#include "control/ExecutionControl.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::cli {

// What bounds each run besides the case's own --max-steps.
struct CheckLimits {
    // Replaces the runner's default step limit when a case names none.
    std::optional<std::int64_t> MaxSteps;
    // Wall-clock time of one run; none: unbounded.
    std::optional<std::chrono::milliseconds> Time;
};

// The first way in which a run differs from its case, both sides as text.
struct Difference {
    std::string Item;     // "9002", "A", "T", "end"
    std::string Actual;   // "35"
    std::string Expected; // "36", "at most 500"
    std::string Text;     // "9002 is 35, expected 36"
};

struct CaseResult {
    enum class Status { Pass, Fail, Error };
    Status Outcome = Status::Pass;
    std::optional<Difference> First; // Fail
    // Error: the program does not assemble (AssemblyLine > 0) or an input
    // cannot be read or loaded.
    std::string Error;
    int AssemblyLine = 0;
    std::int64_t TStates = 0;
    std::int64_t Steps = 0;
    std::string End;           // "halt", "end of code", "step limit", "time limit"
    std::size_t CodeBytes = 0; // of the assembled program
};

// Checks source (the file's bytes; folder resolves nothing here, the cases
// hold absolute paths) against one case.
CaseResult CheckCase(const std::string& source, const TestCase& c, const CheckLimits& limits);

// The run's end in the runner's JSON words.
const char* EndWord(RunEnd end);

} // namespace pelmora::cli

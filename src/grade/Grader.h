// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A class's submissions checked against one set of cases, in parallel.

#include "cli/CaseCheck.h"
#include "cli/Cases.h"
#include "grade/Submissions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pelmora::grade {

struct Grade {
    Submission From;                      // Text is dropped once checked
    std::vector<cli::CaseResult> Results; // one per case; empty when refused
    std::size_t Passed = 0;
    // The refusal, the assembly error, or the first failing case and its
    // difference ("case 2: 9002 is 35, expected 36"); empty when all passed.
    std::string FirstFailure;
    std::int64_t TStates = 0;      // over every case that ran
    std::int64_t Instructions = 0; // likewise
    std::size_t CodeBytes = 0;
};

struct GradeSettings {
    cli::CheckLimits Limits;
    unsigned Jobs = 0; // 0: one per core
};

// Checks every submission against every case; progress is called (from the
// calling thread, in order) after each submission with the number done.
std::vector<Grade> GradeAll(std::vector<Submission> submissions,
                            const std::vector<cli::TestCase>& cases, const GradeSettings& settings,
                            const std::function<void(std::size_t done, const Grade&)>& progress);

// One submission against every case.
Grade GradeOne(Submission s, const std::vector<cli::TestCase>& cases,
               const cli::CheckLimits& limits);

} // namespace pelmora::grade

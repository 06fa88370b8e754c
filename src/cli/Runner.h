// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/RunnerOptions.h"

#include <cstdio>
#include <vector>

namespace pelmora::cli {

enum ExitCode : int {
    ExitEnded = 0,
    ExitAssemblyError = 1,
    ExitUsage = 2,
    ExitStepLimit = 3,
    ExitBreakpoint = 4,
    ExitCheckFailed = 5,
};

// The whole runner: parse, read, assemble, apply, run, print.
int RunnerMain(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

} // namespace pelmora::cli

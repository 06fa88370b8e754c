// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/RunnerOptions.h"

#include <cstdio>

namespace pelmora::cli {

// pelmora-run --check: every case, a line (or a JSON object) of results,
// and the exit status 0 (all passed), 5 (one failed), 1 (an assembly
// error) or 2 (bad input).
int CheckMain(const RunnerOptions& o, std::FILE* out, std::FILE* err);

} // namespace pelmora::cli

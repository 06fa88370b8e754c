// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace pelmora::grade {

// The whole of pelmora-grade: options, cases, the class, the report.
int GradeMain(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

extern const char* const GradeHelpText;

} // namespace pelmora::grade

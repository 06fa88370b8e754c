// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control/TimingReport.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora {

// A run that lasted over a second (elapsedNs of real time) is told in
// seconds a student can relate to, beside the report's T-state count:
// "11065.1 s of 8085 time in 2.1 s" (the report's time on the 8085, then the
// real time, both to a tenth). Empty for a shorter run.
std::string RunTimeNote(const TimingReport& report, std::int64_t elapsedNs,
                        std::string_view decimalSeparator = ".");

} // namespace pelmora

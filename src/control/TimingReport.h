// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora {

// Microseconds per T-state in the timing report. Run and Single Step have
// always used different figures; both are kept so reports stay comparable.
inline constexpr double RunMicrosecondsPerTState = 0.325;
inline constexpr double StepMicrosecondsPerTState = 0.33;

// The message shown when a program ends by itself.
struct TimingReport {
    std::int64_t TStates = 0;
    double Factor = RunMicrosecondsPerTState;

    double Microseconds() const { return static_cast<double>(TStates) * Factor; }

    // "End of code encountered. The program would take 3.9 microsec on 8085
    // (12 T-States)"; the window passes its locale's decimal separator.
    std::string Text(std::string_view decimalSeparator = ".") const;

    friend bool operator==(const TimingReport&, const TimingReport&) = default;
};

// value rounded to 15 significant digits, in plain positional notation
// (never an exponent), without trailing zeros, and without a separator when
// the rounded value is whole: 0.975, 33, 0.
std::string FormatSignificant15(double value, std::string_view decimalSeparator = ".");

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/RunTimeNote.h"

#include <cstdio>

namespace pelmora {

namespace {

// Puts a long run's simulated and real time side by side, both in seconds to one decimal place.
constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

std::string Tenths(double seconds, std::string_view separator) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    std::string out(text);
    // Only the first point is replaced, and the separator may be longer than one character; text
    // without a point stays unchanged.
    if (const auto point = out.find('.'); point != std::string::npos)
        out.replace(point, 1, separator);
    return out;
}

} // namespace

std::string RunTimeNote(const TimingReport& report, std::int64_t elapsedNs,
                        std::string_view decimalSeparator) {
    // A run of exactly one second still gives an empty note.
    if (elapsedNs <= NanosecondsPerSecond)
        return {};
    const double simulated = report.Microseconds() / 1e6;
    const double real = static_cast<double>(elapsedNs) / static_cast<double>(NanosecondsPerSecond);
    return Tenths(simulated, decimalSeparator) + " s of 8085 time in " +
           Tenths(real, decimalSeparator) + " s";
}

} // namespace pelmora

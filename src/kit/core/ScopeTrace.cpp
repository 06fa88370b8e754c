// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/core/ScopeTrace.h"

#include <algorithm>
#include <cstdio>

namespace pelmora {

// Keeps the samples in T-state order, which the searches in ScreenStart and Screen rely on, so an
// earlier count empties the trace before it is added. Equal counts stay together, and a full trace
// drops its oldest sample.
void ScopeTrace::Add(std::int64_t tState, std::uint8_t value) {
    if (!Samples.empty() && tState < Samples.back().TState)
        Samples.clear();
    if (Samples.size() == Capacity)
        Samples.pop_front();
    Samples.push_back({tState, value});
}

std::int64_t ScopeTrace::ScreenStart(std::int64_t end, std::int64_t span,
                                     std::optional<std::uint8_t> trigger) const {
    const std::int64_t latest = end - span;
    if (!trigger)
        return latest;
    // Newest first, and down to index 1 only, since a rise needs a sample before it.
    for (std::size_t i = Samples.size(); i-- > 1;) {
        const ScopeSample& s = Samples[i];
        if (s.TState > latest)
            continue;
        if (Samples[i - 1].Value < *trigger && s.Value >= *trigger)
            return s.TState;
    }
    return latest;
}

std::vector<ScopeSample> ScopeTrace::Screen(std::int64_t start, std::int64_t span) const {
    std::vector<ScopeSample> shown;
    const auto first =
        std::lower_bound(Samples.begin(), Samples.end(), start,
                         [](const ScopeSample& s, std::int64_t t) { return s.TState < t; });
    // With writes at 10 and 30 and start at 20, the value written at 10 is put at 20.
    if (first != Samples.begin())
        shown.push_back({start, std::prev(first)->Value});
    for (auto it = first; it != Samples.end() && it->TState <= start + span; ++it)
        shown.push_back(*it);
    return shown;
}

std::string ScopeTrace::Csv() const {
    std::string text = "tstates,microseconds,value\n";
    char line[64];
    for (const ScopeSample& s : Samples) {
        // 3072 T-states print as 1000.000 microseconds.
        std::snprintf(line, sizeof line, "%lld,%.3f,%u\n", static_cast<long long>(s.TState),
                      static_cast<double>(s.TState) / ScopeTStatesPerMicrosecond, s.Value);
        text += line;
    }
    return text;
}

} // namespace pelmora

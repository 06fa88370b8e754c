// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The DAC scope's memory: every byte written to the DAC's port with the
// T-state count of its OUT, as a storage oscilloscope keeps a trace. The
// output holds its value until the next write, so the trace is a staircase
// through the samples. A count that went back (Reset) starts a new trace.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

struct ScopeSample {
    std::int64_t TState = 0;
    std::uint8_t Value = 0;

    bool operator==(const ScopeSample&) const = default;
};

// The kit's clock, for the trace's time: T-states a microsecond are 3.072.
inline constexpr double ScopeTStatesPerMicrosecond = 3.072;

class ScopeTrace {
public:
    // The oldest samples go past this many.
    static constexpr std::size_t Capacity = std::size_t{1} << 16;

    void Add(std::int64_t tState, std::uint8_t value);
    void Clear() { Samples.clear(); }
    bool Empty() const { return Samples.empty(); }
    std::size_t Size() const { return Samples.size(); }
    const std::deque<ScopeSample>& All() const { return Samples; }

    // Where a screen of span T-states begins that ends at end (the latest
    // count): at end - span, or, with a trigger level, at the latest write
    // that rose through it (from below level to level or above) early
    // enough for the screen to be full, when there is one.
    std::int64_t ScreenStart(std::int64_t end, std::int64_t span,
                             std::optional<std::uint8_t> trigger) const;
    // The samples from start to start + span, with the value standing at
    // start (the last write before it) first.
    std::vector<ScopeSample> Screen(std::int64_t start, std::int64_t span) const;

    // "tstates,microseconds,value", then a line a sample (the value in
    // decimal, the time at the kit's 3.072 MHz).
    std::string Csv() const;

private:
    std::deque<ScopeSample> Samples;
};

} // namespace pelmora

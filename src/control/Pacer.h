// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Real-time pacing: a paced run lets the simulated T-states go no faster
// than the wall clock at a chosen clock rate, so that a delay loop written
// for half a second takes half a second. The run loop asks, after every
// slice of instructions, how long it must wait; the pacer only does the
// arithmetic, the host owns the clock and the waiting.
//
// The time a T-state count is due is counted from one anchor (the run's
// start), never from the last wait, so that rounding and late wake-ups do
// not add up over a long run. A run that falls far behind (the machine was
// busy, a slow host) takes a new anchor instead of racing to catch up.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

class Pacer {
public:
    // A run later than this takes a new anchor where it is.
    static constexpr std::int64_t MaxLagNs = 200'000'000;
    // The simulated time a slice of instructions covers at most, about.
    static constexpr std::int64_t SliceNs = 1'000'000;

    explicit Pacer(std::int64_t hz);

    std::int64_t Hz() const { return ClockHz; }
    // A new rate, also during a run: the next wait paces from where the
    // run is then.
    void SetHz(std::int64_t hz);

    // The run starts at T-state count tStates, wall time nowNs.
    void Start(std::int64_t tStates, std::int64_t nowNs);
    // How long the run must wait before it goes on from tStates; 0 when it
    // is due or late.
    std::int64_t WaitNs(std::int64_t tStates, std::int64_t nowNs);
    // Instructions the run may execute before it asks again: a slice's
    // T-states at four each (the shortest instruction), at least one.
    std::int64_t Slice() const;

    // Since Start: the simulated time of the T-states run (each at the rate
    // it ran at) and the wall time, in nanoseconds.
    std::int64_t SimulatedNs(std::int64_t tStates) const;
    std::int64_t RealNs(std::int64_t nowNs) const { return nowNs - StartNs; }
    // How often the run fell so far behind that it took a new anchor.
    int Restarts() const { return Slips; }

private:
    void Anchor(std::int64_t tStates, std::int64_t nowNs);

    std::int64_t ClockHz;
    std::int64_t StartNs = 0;
    // The T-state count and wall time that the present rate counts from,
    // and the simulated time before them.
    std::int64_t AnchorT = 0;
    std::int64_t AnchorNs = 0;
    std::int64_t AnchorHz;
    std::int64_t SimulatedBefore = 0;
    int Slips = 0;
};

// The clocks the window offers: 0 is Full speed (no pacing).
struct ClockChoice {
    std::int64_t Hz;
    std::string_view Text; // as the menu shows it
    std::string_view Name; // object name, settings value
};

inline constexpr std::int64_t RealTimeHz = 3'072'000;

inline constexpr std::array<ClockChoice, 8> ClockChoices = {{
    {0, "Full speed", "mnuClockFull"},
    {RealTimeHz, "3.072 MHz (real time)", "mnuClock3072kHz"},
    {1'000'000, "1 MHz", "mnuClock1MHz"},
    {100'000, "100 kHz", "mnuClock100kHz"},
    {10'000, "10 kHz", "mnuClock10kHz"},
    {1'000, "1 kHz", "mnuClock1kHz"},
    {100, "100 Hz", "mnuClock100Hz"},
    {10, "10 Hz", "mnuClock10Hz"},
}};

inline constexpr std::int64_t MaxClockHz = 10'000'000;

// A clock rate as written for pelmora-run --clock: a decimal number of
// hertz, or with a suffix k or M (100k, 3.072M); 1 Hz to 10 MHz.
std::optional<std::int64_t> ParseClockHz(std::string_view text);

// "Running at 1 MHz: 2500000 T-states, simulated 2.500 s, real 2.501 s":
// a paced run as the status bar tells it, with the decimal separator given.
// The simulated time is that of the T-states run, but never ahead of the
// real time: an instruction whose time is still being waited out counts as
// under way.
std::string PacedRunStatus(const Pacer& pacer, std::int64_t tStates, std::int64_t nowNs,
                           const std::string& separator);

// "1 MHz", "3.072 MHz", "100 kHz", "10 Hz": a rate as the status bar tells it.
std::string ClockText(std::int64_t hz);

} // namespace pelmora

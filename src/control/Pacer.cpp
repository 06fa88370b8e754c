// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/Pacer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace pelmora {

namespace {

// Converts between T-states and wall time to pace a run, and reads and writes clock rates as text.
// Start sets the anchor; after each slice WaitNs compares the time due since that anchor with the
// wall time passed in. When the rate changes, the count goes back or the run lags too far, Anchor
// moves the reference point and carries the simulated time over. The status text reads the same
// anchor through SimulatedNs.
constexpr std::int64_t NsPerSecond = 1'000'000'000;

// tStates at hz in nanoseconds, exactly, without overflow for any count a
// run can reach.
std::int64_t TStatesToNs(std::int64_t tStates, std::int64_t hz) {
    // Whole seconds are split off first, so only a remainder below hz is multiplied: at most about
    // 1e16, which fits. 1,500,000 T-states at 1 MHz give 1 s plus 500,000,000 ns.
    return tStates / hz * NsPerSecond + tStates % hz * NsPerSecond / hz;
}

} // namespace

Pacer::Pacer(std::int64_t hz)
    : ClockHz(std::clamp<std::int64_t>(hz, 1, MaxClockHz)), AnchorHz(ClockHz) {}

void Pacer::SetHz(std::int64_t hz) {
    // AnchorHz keeps the old rate; the mismatch is what tells WaitNs to take a new anchor.
    ClockHz = std::clamp<std::int64_t>(hz, 1, MaxClockHz);
}

void Pacer::Start(std::int64_t tStates, std::int64_t nowNs) {
    StartNs = AnchorNs = nowNs;
    AnchorT = tStates;
    AnchorHz = ClockHz;
    SimulatedBefore = 0;
    Slips = 0;
}

void Pacer::Anchor(std::int64_t tStates, std::int64_t nowNs) {
    // This must come first: SimulatedNs still needs the old AnchorT and AnchorHz to price the
    // T-states run so far.
    SimulatedBefore = SimulatedNs(tStates);
    AnchorT = tStates;
    AnchorNs = nowNs;
    AnchorHz = ClockHz;
}

std::int64_t Pacer::WaitNs(std::int64_t tStates, std::int64_t nowNs) {
    // A new rate, or a count that went back (a Reset during the run):
    // pace from here.
    if (AnchorHz != ClockHz || tStates < AnchorT) {
        Anchor(tStates, nowNs);
        return 0;
    }
    // At 1 MHz, 1,000 T-states past the anchor are due after 1,000,000 ns; if 400,000 ns have
    // passed, the wait is 600,000 ns.
    const std::int64_t wait = AnchorNs + TStatesToNs(tStates - AnchorT, AnchorHz) - nowNs;
    // A lag of up to MaxLagNs keeps its anchor, so the run goes on without waiting until it has
    // caught up.
    if (wait < -MaxLagNs) {
        Anchor(tStates, nowNs);
        ++Slips;
        return 0;
    }
    return std::max<std::int64_t>(wait, 0);
}

std::int64_t Pacer::Slice() const {
    const std::int64_t tStates = ClockHz * SliceNs / NsPerSecond;
    // At 1 MHz a slice is 1,000 T-states, hence 250 instructions. At 100 Hz the division gives 0,
    // and the minimum of one keeps the run moving.
    return std::max<std::int64_t>(tStates / 4, 1);
}

std::int64_t Pacer::SimulatedNs(std::int64_t tStates) const {
    // A count below the anchor, as after a Reset, adds nothing rather than a negative time.
    return SimulatedBefore + TStatesToNs(std::max<std::int64_t>(tStates - AnchorT, 0), AnchorHz);
}

std::optional<std::int64_t> ParseClockHz(std::string_view text) {
    std::int64_t scale = 1;
    if (!text.empty() && (text.back() == 'k' || text.back() == 'K')) {
        scale = 1'000;
        text.remove_suffix(1);
    } else if (!text.empty() && text.back() == 'M') {
        scale = 1'000'000;
        text.remove_suffix(1);
    }
    // Digits with at most one point; the fraction must leave whole hertz.
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    std::int64_t fractionScale = 1;
    const auto point = text.find('.');
    const std::string_view wholeText = text.substr(0, point);
    const std::string_view fractionText =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // Nine whole digits and six fraction digits keep the products below within 64 bits. Forms such
    // as ".5" and "5." are refused.
    if (wholeText.empty() || wholeText.size() > 9 || fractionText.size() > 6 ||
        (point != std::string_view::npos && fractionText.empty()))
        return std::nullopt;
    // Signs, spaces and a second point fail here, which is why the from_chars results need no
    // check.
    for (const std::string_view part : {wholeText, fractionText}) {
        for (const char c : part) {
            if (c < '0' || c > '9')
                return std::nullopt;
        }
    }
    std::from_chars(wholeText.data(), wholeText.data() + wholeText.size(), whole);
    if (!fractionText.empty()) {
        std::from_chars(fractionText.data(), fractionText.data() + fractionText.size(), fraction);
        for (std::size_t i = 0; i < fractionText.size(); ++i)
            fractionScale *= 10;
    }
    // "3.072M" has fraction 72 over 1,000, which leaves 72,000 Hz and passes; "1.5" without a
    // suffix would leave half a hertz and is refused.
    if (fraction * scale % fractionScale != 0)
        return std::nullopt;
    const std::int64_t hz = whole * scale + fraction * scale / fractionScale;
    if (hz < 1 || hz > MaxClockHz)
        return std::nullopt;
    return hz;
}

std::string PacedRunStatus(const Pacer& pacer, std::int64_t tStates, std::int64_t nowNs,
                           const std::string& separator) {
    const auto seconds = [&separator](std::int64_t ns) {
        char text[32];
        const std::int64_t ms = std::max<std::int64_t>(ns, 0) / 1'000'000;
        std::snprintf(text, sizeof text, "%lld%s%03lld s", static_cast<long long>(ms / 1000),
                      separator.c_str(), static_cast<long long>(ms % 1000));
        return std::string(text);
    };
    // The last instruction ran at once and the run now waits out its time:
    // the chip would still be in it, so the simulated clock stands no
    // further than the real one.
    const std::int64_t real = pacer.RealNs(nowNs);
    return "Running at " + ClockText(pacer.Hz()) + ": " + std::to_string(tStates) +
           " T-states, simulated " + seconds(std::min(pacer.SimulatedNs(tStates), real)) +
           ", real " + seconds(real);
}

std::string ClockText(std::int64_t hz) {
    const auto scaled = [hz](std::int64_t unit, const char* name) {
        char text[32];
        const std::int64_t whole = hz / unit;
        std::int64_t rest = hz % unit;
        if (rest == 0) {
            std::snprintf(text, sizeof text, "%lld %s", static_cast<long long>(whole), name);
        } else {
            // Trailing zeros of the fraction go: 3.072 MHz, not 3.072000.
            int digits = unit == 1'000'000 ? 6 : 3;
            // rest is not zero here, so the loop ends. For 1,050,000 Hz, 50,000 shrinks to 5 and
            // digits to 2, and the zero padding gives "1.05 MHz".
            while (rest % 10 == 0) {
                rest /= 10;
                --digits;
            }
            std::snprintf(text, sizeof text, "%lld.%0*lld %s", static_cast<long long>(whole),
                          digits, static_cast<long long>(rest), name);
        }
        return std::string(text);
    };
    if (hz >= 1'000'000)
        return scaled(1'000'000, "MHz");
    if (hz >= 1'000)
        return scaled(1'000, "kHz");
    return scaled(1, "Hz");
}

} // namespace pelmora

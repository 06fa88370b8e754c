// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/core/DelayDesigner.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace pelmora {

namespace {

// One T-state of a 3.077 MHz 8085, and the costs of the generated loop.
constexpr double NanosecondsPerTState = 325.0;
constexpr double InnerPassTStates = 24.0;   // DCX D 6, MOV A,E 4, ORA D 4, JNZ 10
constexpr double LoadCounterTStates = 10.0; // LXI D
// The single loop's count must fit the 16 bits of DE: 511 ms needs 65512 passes, but 512 ms would
// need 65641.
constexpr std::int32_t NestedFromMilliseconds = 512;
// Keeps the inner count within 16 bits while the outer one fits 8: 129000 ms gives 255 outer and
// 64857 inner passes.
constexpr double OuterSplit = 65000.0;

std::string Hex(std::int64_t value) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    auto v = static_cast<std::uint32_t>(value);
    std::string out;
    // Testing after the first digit makes 0 come out as "0" rather than as nothing.
    do {
        out.insert(out.begin(), Digits[v & 0xF]);
        v >>= 4;
    } while (v != 0);
    return out;
}

std::int64_t Rounded(double value) {
    return static_cast<std::int64_t>(RoundHalfEven(value));
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Since floor goes downwards, diff
// is never negative, and -2.5 gives -2.
double RoundHalfEven(double value) {
    const double low = std::floor(value);
    const double diff = value - low;
    if (diff < 0.5)
        return low;
    if (diff > 0.5)
        return low + 1.0;
    return std::fmod(low, 2.0) == 0.0 ? low : low + 1.0;
}

std::optional<std::int32_t> ParseDelayMilliseconds(std::string_view answer) {
    while (!answer.empty() && IsSpace(answer.front()))
        answer.remove_prefix(1);
    while (!answer.empty() && IsSpace(answer.back()))
        answer.remove_suffix(1);
    // from_chars does not accept a leading plus sign.
    if (!answer.empty() && answer.front() == '+')
        answer.remove_prefix(1);
    if (answer.empty())
        return std::nullopt;
    // Only decimal digits, a point and an exponent: from_chars alone would also
    // take "inf" and "nan".
    for (const char c : answer)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == 'e' ||
              c == 'E' || c == '+'))
            return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), value);
    // The end check refuses answers that only begin with a number, such as "1.2.3" or "5-3".
    if (error != std::errc() || end != answer.data() + answer.size() || !std::isfinite(value))
        return std::nullopt;
    const double whole = RoundHalfEven(value);
    // Compared while still a double, because converting an out-of-range value to an integer is
    // undefined.
    if (whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

std::string DelayRoutineText(std::int32_t ms, std::int16_t& delayLabelCount) {
    const double tstates = RoundHalfEven(ms / NanosecondsPerTState * 1000000.0);
    const std::string crlf = "\r\n";
    std::string text = crlf;
    if (ms < NestedFromMilliseconds) {
        delayLabelCount = static_cast<std::int16_t>(delayLabelCount + 1);
        const std::string label = "dd_" + std::to_string(delayLabelCount);
        // For 1 ms, 3077 T-states less the 10 for loading leave 127.8 passes, rounded to 128 and
        // written as 80 hexadecimal.
        const auto count = Rounded((tstates - LoadCounterTStates) / InnerPassTStates);
        text += "lxi d," + Hex(count) + crlf;
        text += label + ":" + crlf;
        // DCX sets no flags on the 8085, so D and E are combined in A to test for zero. The
        // routine therefore overwrites A as well as DE.
        text += "dcx d" + crlf + "mov a,e" + crlf + "ora d" + crlf;
        text += "jnz " + label + crlf;
        return text;
    }
    const double passes = RoundHalfEven(tstates / InnerPassTStates);
    // For 1000 ms, 128205 passes give 1.97 + 1, rounded to 3 outer rounds of 42735 inner passes.
    // The added 1 keeps inner below 65000.
    const auto outer = Rounded(passes / OuterSplit + 1.0);
    const auto inner = Rounded(passes / static_cast<double>(outer));
    delayLabelCount = static_cast<std::int16_t>(delayLabelCount + 2);
    // The outer loop takes the higher of the two new numbers: starting from 0, outer is dd_2 and
    // inner dd_1.
    const std::string outerLabel = "dd_" + std::to_string(delayLabelCount);
    const std::string innerLabel = "dd_" + std::to_string(delayLabelCount - 1);
    text += "mvi b," + Hex(outer) + crlf;
    text += outerLabel + ":" + crlf;
    // Stands inside the outer loop because the inner one leaves DE at zero, so each round has to
    // load it again.
    text += "lxi d," + Hex(inner) + crlf;
    text += innerLabel + ":" + crlf;
    text += "dcx d" + crlf + "mov a,e" + crlf + "ora d" + crlf;
    text += "jnz " + innerLabel + crlf;
    text += "dcr b" + crlf;
    text += "jnz " + outerLabel + crlf;
    return text;
}

// The label count moves only when a routine is produced; refused answers leave it unchanged.
DelayDecision DesignDelay(std::string_view answer, std::int16_t& delayLabelCount) {
    const auto ms = ParseDelayMilliseconds(answer);
    // No time at all, or a negative one, has no loop that waits for it.
    if (!ms || *ms <= 0)
        return {};
    if (*ms > MaxDelayMilliseconds)
        return {DelayDecision::Action::TooLong, {}};
    return {DelayDecision::Action::Insert, DelayRoutineText(*ms, delayLabelCount)};
}

} // namespace pelmora

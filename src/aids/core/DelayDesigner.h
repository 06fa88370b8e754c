// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// The longest delay the nested loop can reach with an 8-bit outer count.
inline constexpr std::int32_t MaxDelayMilliseconds = 129000;

// Rounds to the nearest whole number, a half to the even one.
double RoundHalfEven(double value);

// The answer of the Delay input box as whole milliseconds; nothing when it is
// empty, not a number or outside the 32-bit range. Fractions round half to even.
std::optional<std::int32_t> ParseDelayMilliseconds(std::string_view answer);

// The delay routine for ms milliseconds (1 to MaxDelayMilliseconds): a line
// break, then every line ended by CR LF. Advances delayLabelCount by 1 (single
// loop, below 512 ms) or 2 (nested loop) so each routine has labels of its own.
std::string DelayRoutineText(std::int32_t ms, std::int16_t& delayLabelCount);

// What the Delay Designer does with an answer of the input box.
struct DelayDecision {
    enum class Action { Nothing, TooLong, Insert };
    Action What = Action::Nothing;
    std::string Text; // the routine, for Insert
};
DelayDecision DesignDelay(std::string_view answer, std::int16_t& delayLabelCount);

} // namespace pelmora

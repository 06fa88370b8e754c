// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace pelmora {

// Hexadecimal digits as every part of the program reads and shows them.

constexpr bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The digit's value, either case; -1 for anything else.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Two upper-case hexadecimal digits: 0 -> "00", 10 -> "0A".
std::string FormatHexByte(std::uint8_t value);
// At least four upper-case hexadecimal digits; larger values are written in
// full. Negative values do not arise on the panel or in the grid.
std::string FormatHexLong(std::int32_t value);

} // namespace pelmora

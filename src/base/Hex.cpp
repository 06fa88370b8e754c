// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Hex.h"

namespace pelmora {

namespace {

// Turns numbers into hexadecimal text by looking up each four-bit group in one shared digit table.
constexpr char Digits[] = "0123456789ABCDEF";

} // namespace

std::string FormatHexByte(std::uint8_t value) {
    return {Digits[value >> 4], Digits[value & 0x0F]};
}

std::string FormatHexLong(std::int32_t value) {
    // Unsigned, so shifting brings in zeros and negative values end within eight digits.
    auto rest = static_cast<std::uint32_t>(value);
    char buffer[8];
    int start = 8;
    do {
        buffer[--start] = Digits[rest & 0x0F];
        rest >>= 4;
    } while (rest != 0);
    // Value 10 leaves start at 7, so three zeros give 000A.
    while (start > 4)
        buffer[--start] = '0';
    return std::string(buffer + start, buffer + 8);
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/NumberForms.h"

#include "base/Hex.h"

namespace pelmora {

namespace {

// Beyond any 8085 field, and far from overflowing.
constexpr std::int64_t Ceiling = std::int64_t{1} << 40;

// Every character must be a digit below base, so "12" fails in base 2, and so does an empty text.
// "1010" in base 2 builds up 1, 2, 5, 10.
std::optional<std::int64_t> Digits(std::string_view digits, int base) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : digits) {
        const int d = HexDigitValue(c);
        if (d < 0 || d >= base) {
            return std::nullopt;
        }
        value = value * base + d;
        // Capped rather than refused, and the loop goes on, so a wrong character further along
        // still makes the word no number.
        if (value > Ceiling) {
            value = Ceiling; // too large for anything; the field check says so
        }
    }
    return value;
}

// The base a last letter stands for in this radix, or 0 when it is no suffix there.
int SuffixBase(char suffix, int radix) {
    switch (suffix) {
    case 'H':
        return 16;
    case 'O':
    case 'Q':
        return 8;
    case 'T':
        return radix == 16 ? 10 : 0;
    case 'Y':
        return radix == 16 ? 2 : 0;
    case 'B':
        return radix == 10 ? 2 : 0;
    case 'D':
        return radix == 10 ? 10 : 0;
    default:
        return 0;
    }
}

} // namespace

std::optional<NumberRead> ReadNumber(std::string_view upper, int radix) {
    // Tested before the suffixes: in radix 10 the B of 0X1B would otherwise be taken for binary.
    if (upper.size() > 2 && upper[0] == '0' && upper[1] == 'X') {
        if (const auto v = Digits(upper.substr(2), 16)) {
            return NumberRead{*v, std::nullopt};
        }
        return std::nullopt;
    }
    if (upper.empty()) {
        return std::nullopt;
    }
    // A suffix settles the base. If the rest does not fit, as in 12Y, the word is refused and not
    // tried again without it.
    if (const int base = SuffixBase(upper.back(), radix); base != 0) {
        if (const auto v = Digits(upper.substr(0, upper.size() - 1), base)) {
            return NumberRead{*v, std::nullopt};
        }
        return std::nullopt;
    }
    const auto v = Digits(upper, radix);
    if (!v) {
        return std::nullopt;
    }
    NumberRead read{*v, std::nullopt};
    // A lone B or D is just a digit. 1FD reads as 509 and gets no other reading, since 1F is not
    // decimal.
    if (radix == 16 && upper.size() > 1 && (upper.back() == 'B' || upper.back() == 'D')) {
        read.OtherReading = Digits(upper.substr(0, upper.size() - 1), upper.back() == 'B' ? 2 : 10);
    }
    return read;
}

} // namespace pelmora

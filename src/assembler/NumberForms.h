// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pelmora {

// The number forms of the extended syntax, read from one word (upper case).
//
// Radix 16, the default: no suffix hexadecimal (as on trainer kits, where
// MVI A,3F loads 3Fh); H hexadecimal, T decimal, Y binary, O or Q octal.
// B and D are hexadecimal digits there, so 1010B is 1010Bh.
// Radix 10, the Intel rules: no suffix decimal, B binary, D decimal,
// H hexadecimal, O or Q octal.
// Either radix: a 0x prefix is hexadecimal.
struct NumberRead {
    std::int64_t Value = 0;
    // Read in radix 16 with a last digit B or D that, as a suffix in radix
    // 10, would give this value instead (1010B: 10; 99D: 99).
    std::optional<std::int64_t> OtherReading;
};

// Empty when the word is no number in that radix.
std::optional<NumberRead> ReadNumber(std::string_view upper, int radix);

} // namespace pelmora

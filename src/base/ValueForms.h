// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// A byte or a word in every base a course asks for: the Values view, the
// memory grid's tooltip and the watches show these.
struct ValueForms {
    std::string Hex;      // "3C", "9000"
    std::string Unsigned; // "60"
    std::string Signed;   // "+60", "-4": two's complement
    std::string Binary;   // "0011 1100": in nibbles
    std::string Ascii;    // "'<'"; empty where the byte is not printable
};

ValueForms FormsOfByte(std::uint8_t value);
ValueForms FormsOfWord(std::uint16_t value);

// "3Ch = 60 = +60 = 0011 1100b = '<'"
std::string DescribeByte(std::uint8_t value);
// The byte and the word it starts with the next byte (low byte first):
// "3Ch = 60 = +60 = 0011 1100b = '<'; word 123Ch = 4668"
std::string DescribeByteAndWord(std::uint8_t value, std::uint8_t next);

// A value typed in any base, for a byte (bits 8) or a word (bits 16):
// hexadecimal as the register boxes take it ("3C", "3Ch", "0x3C"), decimal
// with a d suffix or a sign ("60d", "+60", "-4"), binary with a b suffix
// (spaces and underscores between the digits allowed: "0011 1100b") and a
// character in quotes ("'<'"). The suffixes are the assembler's, so "10b"
// is 2 and "3D" is 3; text that is no number in the suffix's base is read
// as hexadecimal ("AB"). Nothing for text that is none of these or a
// value that does not fit (a signed one fits from -2^(bits-1)).
std::optional<std::uint16_t> ParseValue(std::string_view text, int bits);

} // namespace pelmora

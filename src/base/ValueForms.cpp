// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ValueForms.h"

#include "base/Hex.h"
#include "base/Trim.h"

#include <cstdio>

namespace pelmora {

namespace {

// Writes a byte or word in hexadecimal, decimal, signed, binary and character form, and reads
// typed text back into a value. Forms does the writing for both widths and Describe joins its
// results into one line. ParseValue picks the number base from the sign, prefix or suffix, lets
// Digits convert the rest, and then checks the range for the width.
ValueForms Forms(unsigned value, int bits) {
    ValueForms f;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*X", bits / 4, value);
    f.Hex = buf;
    f.Unsigned = std::to_string(value);
    const int half = 1 << (bits - 1);
    // Values from half upwards are negative: the byte C8h is 200, at least 128, so it shows as 200
    // - 256 = -56.
    const int signedValue = static_cast<int>(value) >= half ? static_cast<int>(value) - 2 * half
                                                            : static_cast<int>(value);
    // Zero gets no sign; negative numbers bring their own.
    f.Signed = (signedValue > 0 ? "+" : "") + std::to_string(signedValue);
    for (int bit = bits - 1; bit >= 0; --bit) {
        f.Binary += (value >> bit & 1) != 0 ? '1' : '0';
        if (bit % 4 == 0 && bit > 0)
            f.Binary += ' ';
    }
    if (bits == 8 && value >= 0x20 && value < 0x7F)
        f.Ascii = std::string("'") + static_cast<char>(value) + "'";
    return f;
}

std::string Describe(const ValueForms& f) {
    std::string text = f.Hex + "h = " + f.Unsigned + " = " + f.Signed + " = " + f.Binary + "b";
    if (!f.Ascii.empty())
        text += " = " + f.Ascii;
    return text;
}

std::optional<long> Digits(std::string_view text, int base) {
    long value = 0;
    bool any = false;
    for (const char c : text) {
        // Separators count only after a first digit, so "_11" is refused while "0011 1100" gives
        // 3Ch.
        if (base == 2 && (c == ' ' || c == '_') && any)
            continue;
        const int digit = HexDigitValue(c);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        any = true;
        // Stopping here keeps long input from overflowing. The limit lies above FFFFh, so no value
        // that fits a word is lost.
        if (value > 0x1FFFF)
            return std::nullopt;
    }
    if (!any)
        return std::nullopt;
    return value;
}

} // namespace

ValueForms FormsOfByte(std::uint8_t value) {
    return Forms(value, 8);
}

ValueForms FormsOfWord(std::uint16_t value) {
    return Forms(value, 16);
}

std::string DescribeByte(std::uint8_t value) {
    return Describe(FormsOfByte(value));
}

std::string DescribeByteAndWord(std::uint8_t value, std::uint8_t next) {
    const ValueForms word = FormsOfWord(static_cast<std::uint16_t>(next << 8 | value));
    return DescribeByte(value) + "; word " + word.Hex + "h = " + word.Unsigned;
}

std::optional<std::uint16_t> ParseValue(std::string_view text, int bits) {
    text = TrimSpaces(text);
    const long top = (1L << bits) - 1;
    // The quotes shield a space from the trimming above: "' '" gives 20h.
    if (text.size() == 3 && text.front() == '\'' && text.back() == '\'') {
        const auto c = static_cast<unsigned char>(text[1]);
        if (c < 0x20 || c >= 0x7F)
            return std::nullopt;
        return static_cast<std::uint16_t>(c);
    }
    if (text.empty())
        return std::nullopt;
    std::optional<long> value;
    bool negative = false;
    const char last = text.back();
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        value = Digits(text.substr(1), 10);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        value = Digits(text.substr(2), 16);
    } else if (last == 'h' || last == 'H') {
        value = Digits(text.substr(0, text.size() - 1), 16);
    } else if (last == 'd' || last == 'D') {
        // The suffixes are the assembler's: "3Dh" is hexadecimal, "3D" is
        // 3; where the rest is no decimal number ("AD") it is hexadecimal.
        value = Digits(text.substr(0, text.size() - 1), 10);
        if (!value)
            value = Digits(text, 16);
    } else if (last == 'b' || last == 'B') {
        // "11b" is 3, but "3b" has no binary reading and becomes 3Bh.
        value = Digits(text.substr(0, text.size() - 1), 2);
        if (!value)
            value = Digits(text, 16);
    } else {
        value = Digits(text, 16);
    }
    if (!value)
        return std::nullopt;
    if (negative) {
        if (*value > (top + 1) / 2)
            return std::nullopt;
        // Two's complement in the given width: "-4" for a byte is 256 - 4 = 252, FCh. The mask
        // turns "-0", which gives 256, into 0.
        return static_cast<std::uint16_t>((top + 1 - *value) & top);
    }
    if (*value > top)
        return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

} // namespace pelmora

/*
 * Turns register values into the text the panel shows and reads typed hexadecimal text back into a
 * byte.
 */
#include "panel/PanelFormat.h"

namespace pelmora {

namespace {

constexpr char Digits[] = "0123456789ABCDEF";

} // namespace

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string FormatHexByte(std::uint8_t value) {
    return {Digits[value >> 4], Digits[value & 0x0F]};
}

std::string FormatHexLong(std::int32_t value) {
    // Unsigned, so the shift brings in zeros and the loop ends for a negative value too, after at
    // most eight digits.
    auto rest = static_cast<std::uint32_t>(value);
    char buffer[8];
    int start = 8;
    do {
        buffer[--start] = Digits[rest & 0x0F];
        rest >>= 4;
    } while (rest != 0);
    // Pads to four digits: 0x3F gives "003F", while 0x12345 stays "12345".
    while (start > 4)
        buffer[--start] = '0';
    return std::string(buffer + start, buffer + 8);
}

std::string FormatBool(bool flag) {
    return flag ? "1" : "0";
}

bool ValidateInput(int keyCode) {
    // The range check comes before the cast, which could turn 0x141 into 'A'.
    return keyCode == 8 ||
           (keyCode >= 0 && keyCode < 128 && IsHexDigit(static_cast<char>(keyCode)));
}

std::optional<std::uint8_t> ReadRegisterText(std::string_view text) {
    const std::string_view head = text.substr(0, 2);
    if (head.empty())
        return 0;
    int value = 0;
    std::size_t digits = 0;
    // Stops at the first other character: "1G" gives 1, "G1" no value, and empty text has already
    // given 0.
    while (digits < head.size() && IsHexDigit(head[digits]))
        value = value * 16 + HexDigitValue(head[digits++]);
    if (digits == 0)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/KitKeypad.h"

#include <cctype>
#include <cstdio>

namespace pelmora {

namespace {

// Turns typed key names into the bytes the 8279's FIFO takes, and such bytes back into names.
// ParseKeys cuts a list into words and hands each to KeyCode, which strips modifier prefixes,
// searches the key table and then tries the hex form. KeyName searches the same table the other
// way.
constexpr std::uint8_t Shift = 0x40;
constexpr std::uint8_t Control = 0x80;

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // toupper is undefined for a negative char, hence the casts to unsigned char.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    const int upper = std::toupper(static_cast<unsigned char>(c));
    return upper >= 'A' && upper <= 'F' ? upper - 'A' + 10 : -1;
}

} // namespace

const std::array<KeypadKey, 24> KitKeypad = {{
    {"0", 0x00},    {"1", 0x01},  {"2", 0x02},   {"3", 0x03},   {"4", 0x04},    {"5", 0x05},
    {"6", 0x06},    {"7", 0x07},  {"8", 0x08},   {"9", 0x09},   {"A", 0x0A},    {"B", 0x0B},
    {"C", 0x0C},    {"D", 0x0D},  {"E", 0x0E},   {"F", 0x0F},   {"NEXT", 0x10}, {"PREV", 0x11},
    {"EXEC", 0x12}, {"GO", 0x13}, {"MEM", 0x14}, {"REG", 0x15}, {"STEP", 0x16}, {"DEL", 0x17},
}};

std::optional<std::uint8_t> KeyCode(std::string_view text) {
    std::uint8_t modifiers = 0;
    for (;;) {
        // Prefixes may come in either order: "cntl+shift+a" gives 0Ah | C0h = CAh. A prefix with
        // nothing after it stays in the text and matches no key.
        if (text.size() > 6 && SameLetters(text.substr(0, 6), "SHIFT+")) {
            modifiers |= Shift;
            text.remove_prefix(6);
        } else if (text.size() > 5 && SameLetters(text.substr(0, 5), "CNTL+")) {
            modifiers |= Control;
            text.remove_prefix(5);
        } else {
            break;
        }
    }
    for (const KeypadKey& key : KitKeypad)
        if (SameLetters(key.Name, text))
            return static_cast<std::uint8_t>(key.Code | modifiers);
    if (text.size() == 3 && (text[2] == 'h' || text[2] == 'H')) {
        const int high = HexDigit(text[0]);
        const int low = HexDigit(text[1]);
        // The modifiers are ORed in, so "SHIFT+3Ah" gives 7Ah, while "SHIFT+40h" stays 40h.
        if (high >= 0 && low >= 0)
            return static_cast<std::uint8_t>((high << 4 | low) | modifiers);
    }
    return std::nullopt;
}

KeyList ParseKeys(std::string_view text) {
    KeyList list;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == ',' || text[at] == '\t') {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != ',' && text[end] != '\t')
            ++end;
        const std::string_view word = text.substr(at, end - at);
        const auto code = KeyCode(word);
        if (!code) {
            // One bad word drops the codes already gathered, so a caller gets the whole list or
            // none of it.
            list.Bad = std::string(word);
            list.Codes.clear();
            return list;
        }
        list.Codes.push_back(*code);
        at = end;
    }
    return list;
}

std::string KeyName(std::uint8_t code) {
    // The whole byte must match, modifiers included: 4Ah comes out as "4Ah", which KeyCode reads
    // back to the same byte.
    for (const KeypadKey& key : KitKeypad)
        if (key.Code == code)
            return std::string(key.Name);
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", code);
    return text;
}

} // namespace pelmora

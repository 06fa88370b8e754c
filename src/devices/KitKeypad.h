// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The kit's hex keypad on the 8279: which FIFO byte each key enters (CNTL,
// SHIFT, scan row, return line). The sixteen hex keys sit on scan rows 0
// and 1, so key 0-F enters 00h-0Fh and a program shows a key it read as
// the digit it is; the command keys sit on row 2.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

struct KeypadKey {
    std::string_view Name; // as --keys and the window's buttons name it
    std::uint8_t Code;
};

// 0-F, then NEXT PREV EXEC GO MEM REG STEP DEL (10h-17h).
extern const std::array<KeypadKey, 24> KitKeypad;

// One key of a --keys list: a name from KitKeypad (any case), or a FIFO
// byte as two hex digits and "h" ("3Ah"); "SHIFT+" and "CNTL+" in front set
// bits 6 and 7. Empty for anything else.
std::optional<std::uint8_t> KeyCode(std::string_view text);

// A list of keys apart by spaces or commas: the codes, or the first word
// that is no key (in Bad).
struct KeyList {
    std::vector<std::uint8_t> Codes;
    std::string Bad;
};
KeyList ParseKeys(std::string_view text);

// The name of the key that enters code, else "XXh".
std::string KeyName(std::uint8_t code);

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/core/PanelFormat.h"

namespace pelmora {

// Formats a flag for display, and filters and reads the text typed into a register box.
std::string FormatBool(bool flag) {
    return flag ? "1" : "0";
}

bool ValidateInput(int keyCode) {
    return keyCode == 8 ||
           (keyCode >= 0 && keyCode < 128 && IsHexDigit(static_cast<char>(keyCode)));
}

std::optional<std::uint8_t> ReadRegisterText(std::string_view text) {
    const std::string_view head = text.substr(0, 2);
    if (head.empty())
        return 0;
    int value = 0;
    std::size_t digits = 0;
    // Stops at the first character that is not a hexadecimal digit: 5G gives 5, and 3E7 gives 3E
    // because head holds two characters.
    while (digits < head.size() && IsHexDigit(head[digits]))
        value = value * 16 + HexDigitValue(head[digits++]);
    if (digits == 0)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

} // namespace pelmora

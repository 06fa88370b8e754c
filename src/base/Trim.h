// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace pelmora {

// The text without the spaces at either end (tabs stay: the fixed-width
// table fields and the data file's ranges pad with spaces only).
constexpr std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace pelmora

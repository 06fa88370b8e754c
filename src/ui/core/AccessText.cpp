// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/AccessText.h"

namespace pelmora {

// Copies a caption without its "&" markers. A single one is dropped, even at the end, while a pair
// yields one: "R&&&D" becomes "R&D".
std::string CaptionWithoutMarker(std::string_view caption) {
    std::string plain;
    plain.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            plain += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
            plain += '&';
            ++i;
        }
    }
    return plain;
}

} // namespace pelmora

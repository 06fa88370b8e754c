// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ShownText.h"

namespace pelmora::cli {

namespace {

// Prepares text for display in two forms: TerminalText gives plain text, JsonString a quoted JSON
// string. Both walk the bytes alike: Utf8Length tells how many belong together, multi-byte
// characters are copied whole, and control characters become hex escapes through AppendEscaped.
// They differ over quotes, backslashes, tabs and bytes that are not valid UTF-8.
constexpr char Hex[] = "0123456789ABCDEF";

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at text[i], or 0 when there is none
// (a stray continuation byte, a Latin-1 letter, an overlong or a surrogate).
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    // Yields 0 past the end, which no second-byte range and no continuation test accepts, so a
    // sequence cut off by the end of text gives length 0.
    const auto at = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    const unsigned lead = at(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 80 fails here as overlong, and ED A0 80 as the first surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // The limits keep the code point between U+10000 (F0 90 80 80) and U+10FFFF (F4 8F BF BF).
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at(1) < low || at(1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (!IsContinuation(static_cast<unsigned char>(at(k))))
            return 0;
    }
    return length;
}

// U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F in UTF-8.
bool IsUtf8C1(std::string_view text, std::size_t i) {
    // Reads text[i + 1] unchecked, so callers first test that Utf8Length gave more than 1. The
    // second byte is then at least 80, which leaves the upper bound to check.
    return static_cast<unsigned char>(text[i]) == 0xC2 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
}

void AppendEscaped(std::string& out, const char* prefix, unsigned char c) {
    out += prefix;
    out += Hex[c >> 4];
    out += Hex[c & 0xF];
}

} // namespace

std::string TerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8Length(text, i);
        if (length > 1 && !IsUtf8C1(text, i)) {
            out.append(text.substr(i, length));
            i += length;
        } else if (length == 2) {
            AppendEscaped(out, "\\x", c);
            AppendEscaped(out, "\\x", static_cast<unsigned char>(text[i + 1]));
            i += 2;
        } else {
            // A byte of no valid UTF-8 sequence would reach the terminal as
            // a garbled or replaced character, or start a sequence of its own.
            if ((IsControl(c) && c != '\t') || c >= 0x80)
                AppendEscaped(out, "\\x", c);
            else
                out += static_cast<char>(c);
            ++i;
        }
    }
    return out;
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8Length(text, i);
        if (length > 1 && !IsUtf8C1(text, i)) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        // A C1 control as UTF-8 is its second byte's code point.
        const unsigned char code = length == 2 ? static_cast<unsigned char>(text[i + 1]) : c;
        // Length 2 here means a C1 control, as other two-byte characters were copied above.
        i += length == 2 ? 2 : 1;
        if (code == '"' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code < 0x80 && !IsControl(code)) {
            out += static_cast<char>(code);
        } else {
            AppendEscaped(out, "\\u00", code);
        }
    }
    out += '"';
    return out;
}

} // namespace pelmora::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/SourceText.h"

#include <algorithm>

namespace pelmora {

namespace {

constexpr std::string_view CrLf = "\r\n";

// The 1-based position of the next CR LF at or after the 1-based position
// start, or 0 when there is none; the searches of GotoLine count this way.
int NextBreak(std::string_view text, int start) {
    if (start < 1)
        start = 1;
    const auto found = text.find(CrLf, static_cast<std::size_t>(start - 1));
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

std::string ConvertBreaks(std::string_view bytes, std::string_view lineBreak) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            out += lineBreak;
        } else if (c == '\n') {
            out += lineBreak;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

TextSelection LineSelection(std::string_view text, int line) {
    const int length = static_cast<int>(text.size());
    int p = 0;
    for (int i = 1; i < line; ++i)
        p = NextBreak(text, p + 1);
    int start = line >= 2 ? p + 1 : 0;
    const int q = NextBreak(text, p + 1);
    int selLength = q == 0 ? length - start : q - 1 - start;
    // A search that wrapped can put the start past a break at the very
    // beginning, or past the end of an empty text; keep the selection valid.
    start = std::clamp(start, 0, length);
    selLength = std::clamp(selLength, 0, length - start);
    return {start, selLength};
}

int InstructionLength(std::string_view line) {
    std::size_t end = line.size();
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            end = i;
            break;
        }
    }
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
    return static_cast<int>(end);
}

std::string ToCrLfText(std::string_view bytes) {
    return ConvertBreaks(bytes, CrLf);
}

std::string ToLfText(std::string_view text) {
    return ConvertBreaks(text, "\n");
}

std::vector<std::string> SplitWords(std::string_view list) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < list.size()) {
        const auto start = list.find_first_not_of(" \n", i);
        if (start == std::string_view::npos)
            break;
        auto end = list.find_first_of(" \n", start);
        if (end == std::string_view::npos)
            end = list.size();
        words.emplace_back(list.substr(start, end - start));
        i = end;
    }
    return words;
}

} // namespace pelmora

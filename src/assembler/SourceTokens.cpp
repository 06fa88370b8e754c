// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/SourceTokens.h"

namespace pelmora {

namespace {

// Splits one line of assembler source into words, numbers, strings and punctuation marks, leaving
// out blanks and comments. TokenizeLine works from left to right: it first deals with a block
// comment still open, then with blanks and comment starts, and only then builds a token. The
// caller must keep the same inComment flag from line to line, in source order, or the text inside
// a longer comment would be read as code.
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '?' || c == '@';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string UpperOf(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

} // namespace

std::string TokenizeLine(std::string_view line, bool& inComment, std::vector<SourceToken>& out) {
    const std::size_t n = line.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = line[i];
        if (inComment) {
            const std::size_t close = line.find("*/", i);
            // The comment runs past this line; inComment stays true, so the next call goes on
            // looking for its end.
            if (close == std::string_view::npos) {
                return {};
            }
            inComment = false;
            i = close + 2;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
            ++i;
            continue;
        }
        if (c == ';' || (c == '/' && i + 1 < n && line[i + 1] == '/')) {
            return {};
        }
        if (c == '/' && i + 1 < n && line[i + 1] == '*') {
            inComment = true;
            i += 2;
            continue;
        }
        SourceToken token;
        const std::size_t start = i;
        if (IsLetter(c) || IsDigit(c)) {
            token.What = IsDigit(c) ? SourceToken::Kind::Number : SourceToken::Kind::Word;
            // Letters and digits mix freely after the first character, so 0FFH stays one Number
            // token and is not checked here.
            while (i < n && (IsLetter(line[i]) || IsDigit(line[i]))) {
                ++i;
            }
            token.Text = line.substr(start, i - start);
            token.Upper = UpperOf(token.Text);
        } else if (c == '\'' || c == '"') {
            token.What = SourceToken::Kind::String;
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == c) {
                    // A doubled quote stands for one quote inside the string.
                    if (i + 1 < n && line[i + 1] == c) {
                        token.Text.push_back(c);
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                token.Text.push_back(line[i]);
                ++i;
            }
            if (!closed) {
                return "a quote is not closed: " + std::string(line.substr(start));
            }
            // A string keeps its case in Upper too, since its characters are data.
            token.Upper = token.Text;
        } else {
            token.What = SourceToken::Kind::Mark;
            token.Text = std::string(1, c);
            token.Upper = token.Text;
            ++i;
        }
        out.push_back(std::move(token));
    }
    return {};
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// The words of one line of the extended syntax. Comments (";" and "//" to
// the end of the line, "/* ... */" over any number of lines) are dropped
// here, so that nothing after the lexer sees a colon or a quote in them.
struct SourceToken {
    enum class Kind {
        Word,   // a name, mnemonic or directive: a letter, _, ? or @, then those and digits
        Number, // starts with a digit: 0FFH, 1010Y, 0x1F
        String, // in single or double quotes; Text is the content, doubled quotes undone
        Mark,   // one character of punctuation: , : ( ) + - * / $ # . and others
    };
    Kind What = Kind::Mark;
    std::string Text; // as written (case kept); a Word's upper-case form is in Upper
    std::string Upper;

    bool Is(char mark) const { return What == Kind::Mark && Text.size() == 1 && Text[0] == mark; }
    bool IsWord(std::string_view upper) const { return What == Kind::Word && Upper == upper; }
};

// Splits line (without its line break) into tokens, appended to out.
// inComment carries a "/*" comment that is still open from one line to the
// next. Returns the error when a quote is left open (the tokens before it
// are appended), else an empty text.
std::string TokenizeLine(std::string_view line, bool& inComment, std::vector<SourceToken>& out);

} // namespace pelmora

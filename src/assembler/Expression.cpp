// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/Expression.h"

#include "assembler/NumberForms.h"
#include "base/Hex.h"

#include <algorithm>
#include <array>

namespace pelmora {

namespace {

// Values are kept far beyond any 8085 field and far inside 64 bits: sums
// of two cannot overflow, and a product that would is held at the limit.
constexpr std::int64_t Limit = std::int64_t{1} << 40;

// Bitwise results need the clamp too: NOT of the upper limit is one below the lower limit and is
// pulled back to it.
std::int64_t Bounded(std::int64_t v) {
    return std::clamp(v, -Limit, Limit);
}

// The sign of an overflowing product is worked out from the factors, because the product itself is
// unusable then. 2^40 * 2^40 gives Limit, and -2^40 * 2^40 gives -Limit.
std::int64_t Times(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        return (a < 0) != (b < 0) ? -Limit : Limit;
    }
    return Bounded(product);
}

// The test for empty text is needed because all_of is true for an empty range.
bool AllHexDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsHexDigit);
}

// A recursive descent parser with one method per binding level, each calling the next tighter one
// for its operands. At is the next token to read. The object only borrows the tokens, the context
// and the result, so it must not outlive them.
class Parser {
public:
    Parser(std::span<const SourceToken> tokens, const ExpressionContext& context,
           ExpressionValue& out)
        : Tokens(tokens), Context(context), Out(out) {}

    void Run() {
        if (Tokens.empty()) {
            Fail("a value is missing");
            return;
        }
        Out.Value = Or();
        // Or stops at the first token it cannot use. In 5 6 that is the 6, which would otherwise
        // be dropped silently.
        if (Out.Ok() && At < Tokens.size()) {
            Fail("unexpected " + Tokens[At].Text + " in the expression");
        }
    }

private:
    const SourceToken* Peek() const { return At < Tokens.size() ? &Tokens[At] : nullptr; }

    bool TakeWord(std::string_view word) {
        if (const SourceToken* t = Peek(); t != nullptr && t->IsWord(word)) {
            ++At;
            return true;
        }
        return false;
    }

    bool TakeMark(char mark) {
        if (const SourceToken* t = Peek(); t != nullptr && t->Is(mark)) {
            ++At;
            return true;
        }
        return false;
    }

    // Moving At to the end makes every Take method return false, so the loops on all levels run
    // out without a check of their own. Errors met on the way out are dropped, since the first
    // message stays.
    void Fail(std::string message) {
        if (Out.Error.empty()) {
            Out.Error = std::move(message);
        }
        At = Tokens.size();
    }

    std::int64_t Or() {
        std::int64_t v = And();
        for (;;) {
            if (TakeWord("OR")) {
                v = Bounded(v | And());
            } else if (TakeWord("XOR")) {
                v = Bounded(v ^ And());
            } else {
                return v;
            }
        }
    }

    std::int64_t And() {
        std::int64_t v = Not();
        while (TakeWord("AND")) {
            v = Bounded(v & Not());
        }
        return v;
    }

    // NOT takes the whole sum after it: NOT 1 + 2 is NOT 3, which is -4. It cannot follow a
    // tighter operator, so 1 + NOT 2 ends in Name with an error.
    std::int64_t Not() {
        if (TakeWord("NOT")) {
            return Bounded(~Not());
        }
        return Sum();
    }

    std::int64_t Sum() {
        std::int64_t v = Product();
        for (;;) {
            if (TakeMark('+')) {
                v = Bounded(v + Product());
            } else if (TakeMark('-')) {
                v = Bounded(v - Product());
            } else {
                return v;
            }
        }
    }

    std::int64_t Product() {
        std::int64_t v = Unary();
        for (;;) {
            if (TakeMark('*')) {
                v = Times(v, Unary());
            } else if (TakeMark('/') || TakeWord("MOD")) {
                // The operator just taken is at At - 1, and this must be read before Unary moves
                // At on.
                const bool mod = Tokens[At - 1].What == SourceToken::Kind::Word;
                const std::int64_t d = Unary();
                // An operand that failed can arrive as 0 too; Fail then keeps the earlier message.
                if (d == 0) {
                    Fail("division by zero");
                    return 0;
                }
                // Both round toward zero, as C++ does: -7 / 2 is -3 and -7 MOD 2 is -1.
                v = mod ? v % d : v / d;
            } else if (TakeWord("SHL")) {
                const std::int64_t n = Unary();
                // Multiplying by a power of two lets Times hold a large result at the limit. A
                // count outside 0 to 40 gives 0.
                v = n < 0 || n > 40 ? 0 : Times(v, std::int64_t{1} << n);
            } else if (TakeWord("SHR")) {
                // A logical shift of the 16-bit value, as the 8085's words are.
                const std::int64_t n = Unary();
                // The mask comes before the shift, so -2 SHR 1 is FFFEh shifted to 7FFFh.
                v = n < 0 || n > 16 ? 0 : (v & 0xFFFF) >> n;
            } else {
                return v;
            }
        }
    }

    // These operators bind tighter than any with two operands: HIGH 1234H + 1 is 12h + 1, or 13h.
    // Calling itself lets them be stacked, as in LOW -1, which is FFh.
    std::int64_t Unary() {
        if (TakeMark('-')) {
            return -Unary();
        }
        if (TakeMark('+')) {
            return Unary();
        }
        if (TakeWord("HIGH")) {
            return Unary() >> 8 & 0xFF;
        }
        if (TakeWord("LOW")) {
            return Unary() & 0xFF;
        }
        return Primary();
    }

    std::int64_t Primary() {
        const SourceToken* t = Peek();
        if (t == nullptr) {
            Fail("a value is missing at the end of the expression");
            return 0;
        }
        ++At;
        switch (t->What) {
        case SourceToken::Kind::Number:
            return Number(*t);
        case SourceToken::Kind::String:
            return Characters(*t);
        case SourceToken::Kind::Word:
            return Name(*t);
        case SourceToken::Kind::Mark:
            break;
        }
        if (t->Is('$')) {
            return Context.Here;
        }
        if (t->Is('(')) {
            // Parentheses start again at the loosest level, so any operator may stand inside them.
            const std::int64_t v = Or();
            if (!TakeMark(')')) {
                Fail("a closing parenthesis is missing");
            }
            return v;
        }
        Fail("unexpected " + t->Text + " in the expression");
        return 0;
    }

    std::int64_t Number(const SourceToken& t) {
        const auto read = ReadNumber(t.Upper, Context.Radix);
        if (!read) {
            Fail(t.Text + " is not a number");
            return 0;
        }
        // The other reading is kept only when the number is the whole expression; in 1D + 1 it
        // would not explain the result.
        if (Tokens.size() == 1 && read->OtherReading) {
            Out.SoleNumber = t.Upper;
            Out.OtherReading = read->OtherReading;
        }
        return read->Value;
    }

    std::int64_t Characters(const SourceToken& t) {
        if (t.Text.empty() || t.Text.size() > 2) {
            Fail("'" + t.Text + "' is no value: a character constant holds one or two characters");
            return 0;
        }
        std::int64_t v = 0;
        // The first character ends up high: 'AB' is 4142h. The cast keeps characters from 80h on
        // from turning negative.
        for (const char c : t.Text) {
            v = v << 8 | static_cast<unsigned char>(c);
        }
        return v;
    }

    std::int64_t Name(const SourceToken& t) {
        if (IsOperatorWord(t.Upper)) {
            Fail("a value is missing before " + t.Upper);
            return 0;
        }
        if (Context.Symbols != nullptr) {
            if (const auto v = Context.Symbols->Find(t.Upper)) {
                return *v;
            }
        }
        // Programs written for kits leave the leading 0 off: FFH, or FF in
        // radix 16. A word that names nothing and reads so is that number.
        const std::string_view word = t.Upper;
        const bool hSuffix =
            word.size() > 1 && word.back() == 'H' && AllHexDigits(word.substr(0, word.size() - 1));
        // Symbols were tried first, so a label FACE wins over the number. The 0 put in front makes
        // the word start with a digit, as ReadNumber gets FFH as 0FFH.
        if (Context.Final && (hSuffix || (Context.Radix == 16 && AllHexDigits(word)))) {
            const auto read = ReadNumber("0" + t.Upper, hSuffix ? 16 : Context.Radix);
            if (read) {
                Out.Notes.push_back(t.Upper + " is no symbol: read as the number 0" + t.Upper);
                return read->Value;
            }
        }
        // Callers use this field to tell an expression that may succeed once more names are known
        // from a malformed one.
        if (Out.Undefined.empty()) {
            Out.Undefined = t.Upper;
        }
        Fail("undefined symbol " + t.Upper);
        return 0;
    }

    std::span<const SourceToken> Tokens;
    const ExpressionContext& Context;
    ExpressionValue& Out;
    std::size_t At = 0;
};

} // namespace

// This list must hold each word that the parser takes as an operator; one left out could be
// defined as a label and then never be read as one.
bool IsOperatorWord(std::string_view upper) {
    static constexpr std::array<std::string_view, 9> Words = {"AND", "OR",  "XOR",  "NOT", "MOD",
                                                              "SHL", "SHR", "HIGH", "LOW"};
    return std::find(Words.begin(), Words.end(), upper) != Words.end();
}

ExpressionValue EvaluateExpression(std::span<const SourceToken> tokens,
                                   const ExpressionContext& context) {
    ExpressionValue out;
    Parser(tokens, context, out).Run();
    // A failed parse can leave a partial result, so it is set to 0. Notes gathered before the
    // error stay, and callers should use them only when Ok is true.
    if (!out.Ok()) {
        out.Value = 0;
    }
    return out;
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "assembler/SourceTokens.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// The names an expression may use, as the assembler knows them when it
// evaluates one.
class SymbolLookup {
public:
    virtual ~SymbolLookup() = default;
    // The value of a label or an EQU/SET name (upper case); empty when it is
    // not defined (yet).
    virtual std::optional<std::int64_t> Find(std::string_view upper) const = 0;
};

// Operators, loosest first, as Intel's assembler binds them:
//   OR XOR  |  AND  |  NOT  |  + -  |  * / MOD SHL SHR  |  unary + -, HIGH, LOW
// Operands: numbers (NumberForms.h), 'A' and 'AB' (a word, first character
// high), $ the address of the line, names, and parentheses.
struct ExpressionContext {
    int Radix = 16;
    std::int64_t Here = 0; // $
    const SymbolLookup* Symbols = nullptr;
    // No name can be defined any more: a word that names nothing may then be
    // read as a number (FFH). Before the end of the first pass it may still
    // be a label further down.
    bool Final = true;
};

struct ExpressionValue {
    std::int64_t Value = 0;
    std::string Error;     // the expression is malformed or uses an undefined name
    std::string Undefined; // the first undefined name, when that is the error
    // A word that is no symbol but reads as a number (FFH), with the note
    // for the listing.
    std::vector<std::string> Notes;
    // The expression is one radix-16 number whose last digit B or D would be
    // a suffix in radix 10: its text and that other value.
    std::string SoleNumber;
    std::optional<std::int64_t> OtherReading;

    bool Ok() const { return Error.empty(); }
};

ExpressionValue EvaluateExpression(std::span<const SourceToken> tokens,
                                   const ExpressionContext& context);

// True for the words that are operators (AND, HIGH, MOD, ...): they name no
// symbol.
bool IsOperatorWord(std::string_view upper);

} // namespace pelmora

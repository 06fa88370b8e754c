// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/ExtendedAssembler.h"

#include "assembler/Directives.h"
#include "assembler/Expression.h"
#include "assembler/InstructionTable.h"
#include "assembler/SourceTokens.h"
#include "base/Trim.h"
#include "processor/OpcodeDescription.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pelmora {

namespace {

// Assembles the extended syntax in two passes over one store of tokens. The first pass gives each
// statement its address and length and defines the names; EQU values that had to wait are settled
// next, and the second pass evaluates the operands and collects the bytes in runs. Names are
// looked up through the assembler object itself, which the expression evaluator calls back. Memory
// and the program's state are written by Commit alone, after a run without errors, so a failed
// assembly leaves the previous program in place and changes only the error fields.
constexpr std::int32_t DefaultOrigin = 0x8000;
// One past FFFFh, which 16 bits cannot hold; addresses are 32-bit here so that a program may end
// exactly at this value.
constexpr std::int32_t MemoryEnd = 0x10000;

// One row of the instruction table, with its operands from the opcode
// description.
struct RowInfo {
    std::uint8_t Opcode = 0;
    Operand First = Operand::None;
    Operand Second = Operand::None;
    std::string_view FirstName, SecondName; // as the table names them: "B", "PSW", "I8"
    OpcodeSet Set = OpcodeSet::Classic;     // the smallest set that carries the row
};

struct MnemonicRows {
    std::vector<RowInfo> Rows; // in table order: the first match wins, as in the classic syntax
    // The first pass uses this length before a row has been chosen, so the rows of one mnemonic
    // must agree on it.
    std::int32_t Length = 1;
    // Starts at the largest set so that std::min can only lower it. This and the comparisons
    // further down need the OpcodeSet values to be ordered from small set to large.
    OpcodeSet Set = OpcodeSet::Chip; // the smallest set that carries one of the rows
};

// True for an operand that follows the opcode as bytes of its own; a register or the number of RST
// is part of the opcode instead.
bool IsImmediate(Operand operand) {
    return OperandBytes(operand) != 0;
}

// The instruction table's rows by mnemonic; the chip's table holds the
// full one's rows first, and the full one the default one's.
const std::unordered_map<std::string_view, MnemonicRows>& Mnemonics() {
    // Built once, on the first call, and then shared by later assemblies. The keys are views, so
    // the table's text must live as long as the map.
    static const auto Map = [] {
        std::unordered_map<std::string_view, MnemonicRows> rows;
        const std::string_view text = ChipInstructionTable();
        for (int r = 0; r < ChipTableRowCount; ++r) {
            const std::string_view row =
                text.substr(static_cast<std::size_t>(r * TableRowStride), TableRowWidth);
            RowInfo info;
            info.Opcode = static_cast<std::uint8_t>(TableRowOpcode(r * TableRowStride + 3));
            const OpcodeDescription& d = Describe(info.Opcode);
            info.First = d.First;
            info.Second = d.Second;
            info.FirstName = OperandName(d.First);
            info.SecondName = OperandName(d.Second);
            // The order of the rows makes the row number enough to tell the set. A new row
            // therefore has to go into the part of the table that belongs to its set.
            info.Set = r < TableRowCount       ? OpcodeSet::Classic
                       : r < FullTableRowCount ? OpcodeSet::WholeDocumented
                                               : OpcodeSet::Chip;
            MnemonicRows& entry = rows[TrimSpaces(row.substr(3, 5))];
            entry.Length = d.Length;
            entry.Set = std::min(entry.Set, info.Set);
            entry.Rows.push_back(info);
        }
        return rows;
    }();
    return Map;
}

const MnemonicRows* FindMnemonic(std::string_view upper) {
    const auto& map = Mnemonics();
    const auto it = map.find(upper);
    return it == map.end() ? nullptr : &it->second;
}

// A register operand names the field as the Intel assembler writes it (B,
// D, H, SP, PSW for the pairs) or as the table does (BC, DE, HL); a single
// letter names the pair it begins, as in the classic syntax (PUSH P).
inline bool NamesField(std::string_view name, std::string_view operand) {
    // Reading operand[0] needs an operand that is not empty; callers pass only the text of word
    // tokens.
    if (name.empty() || name[0] != operand[0]) {
        return false;
    }
    // P names PSW by its first letter and PSW names it in full, but PS names nothing.
    return operand.size() == 1 || operand == name;
}

// The field a value goes into, for the message when it does not fit:
// "the byte of " MVI.
struct FieldName {
    // Both members only borrow their text, Of often from Statement::Op, so a FieldName must not
    // outlive the statement it is about.
    std::string_view What;
    std::string_view Of;

    std::string Text() const { return std::string(What) + std::string(Of); }
};

std::string HexText(std::int64_t v) {
    // Negative values stay decimal, because the hexadecimal format would show them as huge
    // unsigned numbers: -200 is shown as -200, and 256 as 100h.
    if (v < 0) {
        return std::to_string(v);
    }
    char text[24];
    std::snprintf(text, sizeof text, "%llXh", static_cast<unsigned long long>(v));
    return text;
}

// The operand as the user wrote it, for messages.
std::string OperandText(std::span<const SourceToken> tokens) {
    std::string text;
    for (const SourceToken& t : tokens) {
        // Spaces in the source are not kept in the tokens, so they are put back only where words
        // would run together: HIGH COUNT keeps its space, while A + 1 becomes A+1.
        if (!text.empty() && t.What != SourceToken::Kind::Mark && text.back() != '(') {
            const char last = text.back();
            if (last != '+' && last != '-' && last != '*' && last != '/' && last != '$') {
                text.push_back(' ');
            }
        }
        text += t.What == SourceToken::Kind::String ? "'" + t.Text + "'" : t.Upper;
    }
    return text;
}

struct Symbol {
    std::int64_t Value = 0;
    // False while an EQU or SET name has been seen but has no value yet. Find then treats it as
    // undefined, though a second definition is already refused.
    bool Known = false;
    std::int32_t Line = 0;
    DirectiveKind Kind = DirectiveKind::Origin; // Origin stands for a label here
};

using TokenRange = std::span<const SourceToken>;

// One source line that parsed. It refers to its tokens by index and not by pointer, because the
// token store may move in memory as it grows.
struct Statement {
    std::int32_t Line = 0;
    std::size_t Listed = 0; // index in the listed lines
    std::string Label;      // upper case; for EQU and SET the name defined
    const Directive* Dir = nullptr;
    const MnemonicRows* Instruction = nullptr;
    std::string Op; // the mnemonic or directive, upper case
    // The operand tokens, [TokenBegin, TokenEnd) of the assembler's store,
    // and their OperandCount ranges split at the commas, from OperandBegin on.
    std::uint32_t TokenBegin = 0, TokenEnd = 0;
    std::uint32_t OperandBegin = 0, OperandCount = 0;
    // Where the statement's first byte goes, and the value of $ in its operands.
    std::int32_t Address = 0;
    std::int32_t Length = 0;
    // The radix in force at this line, kept so that the second pass reads its numbers as the first
    // did, even when a RADIX follows further down.
    int Radix = 16;
    // Keeps the statement out of the second pass, so that one mistake is not reported again
    // through its consequences.
    bool Failed = false;
};

class ExtendedAssembler final : public SymbolLookup {
public:
    ExtendedAssembler(std::string_view text, const AssemblyOptions& options, OpcodeSet set)
        : Text(text), Options(options), Set(set) {}

    // Gives the value as it is at the moment of the call: a SET name changes as the passes go on.
    // The copy to std::string is needed because the map's keys are strings.
    std::optional<std::int64_t> Find(std::string_view upper) const override {
        const auto it = Symbols.find(std::string(upper));
        if (it == Symbols.end() || !it->second.Known) {
            return std::nullopt;
        }
        return it->second.Value;
    }

    // The order is fixed: pending EQUs need the labels of the whole text, and the second pass
    // needs the EQUs. All three steps run even after an error, so one assembly reports mistakes
    // from both passes. The stable sorts then merge the passes by line and keep the order of notes
    // on the same line.
    bool Run() {
        FirstPass();
        ResolvePending();
        SecondPass();
        std::stable_sort(
            Errors.begin(), Errors.end(),
            [](const AssemblyError& a, const AssemblyError& b) { return a.Line < b.Line; });
        std::stable_sort(
            Notes.begin(), Notes.end(),
            [](const AssemblyNote& a, const AssemblyNote& b) { return a.Line < b.Line; });
        return Errors.empty();
    }

    // Call it once, and only after Run returned true: it moves the notes, lines and origins out of
    // the assembler.
    void Commit(MachineState& machine, AssemblerState& state) {
        // In source order, so that a later ORG over the same bytes wins in
        // memory and in the code map alike.
        std::int32_t end = DefaultOrigin;
        for (const Statement& s : Statements) {
            if (s.Failed || s.Length == 0) {
                continue;
            }
            const bool code = s.Instruction != nullptr;
            const bool data = s.Dir != nullptr && (s.Dir->Kind == DirectiveKind::Bytes ||
                                                   s.Dir->Kind == DirectiveKind::Words);
            // DS and ORG stop here. They write no byte, so memory under a DS keeps its content and
            // its code map entries, and a DS at the end does not raise ProgramEnd.
            if (!code && !data) {
                continue;
            }
            // Entries of earlier programs are cleared over the whole length. A two-byte MVI at
            // 8000h would otherwise leave the old instruction at 8001h in the map. The first pass
            // keeps the end within 10000h, so the index stays in range.
            for (std::int32_t a = s.Address; a < s.Address + s.Length; ++a) {
                state.LineMap[static_cast<std::size_t>(a)] = 0;
            }
            if (code) {
                // The cast loses nothing, since the first pass refuses instructions after
                // LastCodeLine.
                state.LineMap[static_cast<std::size_t>(s.Address)] =
                    static_cast<std::int16_t>(s.Line);
            }
            end = std::max(end, s.Address + s.Length);
        }
        for (const auto& [address, bytes] : Runs) {
            std::copy(bytes.begin(), bytes.end(), machine.Memory.begin() + address);
        }
        // The classic label table is not used for this syntax, whose names live in Symbols;
        // emptying it removes the labels of an earlier classic program.
        state.LabelCount = 0;
        state.ProgramEnd = end;
        state.Syntax = AssemblySyntax::Extended;
        // The address given with END comes first, then the first ORG, then 8000h. Both are
        // optionals because 0 is a valid address.
        state.StartAddress =
            static_cast<std::uint16_t>(Start.value_or(FirstOrigin.value_or(DefaultOrigin)));
        state.Extended.Errors.clear();
        state.Extended.Notes = std::move(Notes);
        state.Extended.Lines = std::move(Lines);
        state.Extended.Origins = std::move(Origins);
        machine.Halted = false;
    }

    // Moves the errors out, so it gives them only once; meant for after a failed Run.
    std::vector<AssemblyError> TakeErrors() { return std::move(Errors); }

private:
    // ---- the first pass: addresses, labels, constants -------------------

    void FirstPass() {
        std::int32_t address = DefaultOrigin;
        std::int32_t segment = 0;
        int radix = Options.Radix;
        bool inComment = false;
        bool ended = false;
        // Entry 0 is there even when the text begins with ORG, so a segment number is always an
        // index into Origins.
        Origins.push_back(DefaultOrigin);
        // A line gives at most one statement, so the count of lines is enough room for both lists.
        // The size for the tokens is only an estimate, and the store grows when it is too small.
        const auto lines = static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\n')) + 1;
        Lines.reserve(lines);
        Statements.reserve(lines);
        Store.reserve(Text.size() / 3);
        OperandStore.reserve(lines);
        std::int32_t line = 0;
        std::size_t start = 0;
        // A last line without LF is still read, and an LF at the very end adds no empty line after
        // it.
        while (start < Text.size()) {
            std::size_t lf = Text.find('\n', start);
            if (lf == std::string_view::npos) {
                lf = Text.size();
            }
            std::string_view lineText = Text.substr(start, lf - start);
            start = lf + 1;
            if (!lineText.empty() && lineText.back() == '\r') {
                lineText.remove_suffix(1);
            }
            ++line;
            // The entry is added before anything can fail or skip the line, so the list holds one
            // entry per line in order. The kind and length set here are placeholders that are
            // filled in below.
            Lines.push_back({line, address, 0, ended ? ListedKind::End : ListedKind::Text,
                             ended ? -1 : segment});
            if (ended) {
                continue;
            }
            const std::size_t first = Store.size();
            if (const std::string error = TokenizeLine(lineText, inComment, Store);
                !error.empty()) {
                // Tokens stored before the error are removed again, so the store holds only those
                // of lines that are still in use.
                Store.resize(first);
                Error(line, error);
                continue;
            }
            if (Store.size() == first) {
                continue;
            }
            Statement s;
            s.Line = line;
            s.Listed = Lines.size() - 1;
            s.Radix = radix;
            s.Address = address;
            if (!Parse(first, s)) {
                Store.resize(first);
                continue;
            }
            // EQU and SET names are left to Define, and the label of an ORG waits for the new
            // address: START: ORG 9000H gives START the value 9000h. Other labels are defined
            // before the operation is checked, so an error in it does not make each use of the
            // label fail as well.
            if (!s.Label.empty() && (s.Dir == nullptr || !s.Dir->Named) &&
                (s.Dir == nullptr || s.Dir->Kind != DirectiveKind::Origin)) {
                DefineLabel(s.Label, address, line);
            }
            ListedLine& listed = Lines.back();
            if (s.Instruction != nullptr) {
                // The mnemonic is known but belongs to a larger set than the one chosen. Parse
                // finds it all the same, so that the message can name the setting instead of
                // calling the word unknown.
                if (s.Instruction->Set > Set) {
                    Fail(s, NeedsFullSetMessage(s.Op));
                    continue;
                }
                if (line > LastCodeLine) {
                    Fail(s, "an instruction after line 32767: the code map holds lines up to "
                            "32767, so put the data at the end");
                    continue;
                }
                s.Length = s.Instruction->Length;
                listed.Kind = ListedKind::Code;
            } else if (s.Dir != nullptr) {
                switch (s.Dir->Kind) {
                case DirectiveKind::Origin: {
                    // Evaluated while the statement still has the old address, so ORG $+10H at
                    // 8005h goes to 8015h.
                    const auto v = ValueNow(s, {"the address of ORG", {}}, 0, 0xFFFF);
                    if (!v) {
                        continue;
                    }
                    address = static_cast<std::int32_t>(*v);
                    s.Address = address;
                    if (!FirstOrigin) {
                        FirstOrigin = address;
                    }
                    Origins.push_back(address);
                    segment = static_cast<std::int32_t>(Origins.size()) - 1;
                    listed = {line, address, 0, ListedKind::Origin, segment};
                    if (!s.Label.empty()) {
                        DefineLabel(s.Label, address, line);
                    }
                    break;
                }
                case DirectiveKind::Equate:
                case DirectiveKind::Set:
                    Define(s);
                    break;
                case DirectiveKind::Bytes:
                case DirectiveKind::Words:
                    if (s.OperandCount == 0) {
                        Fail(s, s.Op + " needs at least one value");
                        continue;
                    }
                    // The lengths counted here must match the bytes that Data writes later, or the
                    // labels below would be off. DB 'HI',0DH,5 counts 2 + 1 + 1 = 4. A string that
                    // is part of a longer expression counts as one value, and a DW item takes two
                    // bytes whatever it is.
                    for (std::size_t k = 0; k < s.OperandCount; ++k) {
                        const TokenRange op = OperandOf(s, k);
                        const bool string =
                            op.size() == 1 && op[0].What == SourceToken::Kind::String;
                        s.Length += s.Dir->Kind == DirectiveKind::Words ? 2
                                    : string ? static_cast<std::int32_t>(op[0].Text.size())
                                             : 1;
                    }
                    listed.Kind = ListedKind::Data;
                    break;
                case DirectiveKind::Reserve: {
                    const auto v = ValueNow(s, {"the size of DS", {}}, 0, 0xFFFF);
                    if (!v) {
                        continue;
                    }
                    s.Length = static_cast<std::int32_t>(*v);
                    listed.Kind = ListedKind::Reserve;
                    break;
                }
                case DirectiveKind::End:
                    // The remaining lines are only listed. The start address is left to the second
                    // pass, where it may name any label above.
                    ended = true;
                    listed.Kind = ListedKind::End;
                    listed.Segment = -1;
                    break;
                case DirectiveKind::Radix: {
                    // The text is compared and not evaluated, because 10 would be sixteen while
                    // radix 16 is in force.
                    const bool ten = TokensOf(s).size() == 1 && TokensOf(s)[0].Upper == "10";
                    const bool sixteen = TokensOf(s).size() == 1 && TokensOf(s)[0].Upper == "16";
                    if (!ten && !sixteen) {
                        Fail(s, "RADIX takes 10 or 16");
                        continue;
                    }
                    radix = ten ? 10 : 16;
                    break;
                }
                case DirectiveKind::Ignored:
                    Notes.push_back({line, s.Op + " is another assembler's directive: ignored"});
                    break;
                }
            }
            // Three bytes at FFFDh end exactly at 10000h and fit; at FFFEh they do not. Lines
            // without bytes are let through, so a label or END may follow a program that fills
            // memory to its end.
            if (s.Length > 0 && address + s.Length > MemoryEnd) {
                Fail(s, "the program runs past FFFFh");
                continue;
            }
            // Taken from the statement and not from the entry made above, since ORG has changed
            // the address in between.
            listed.Address = s.Address;
            listed.Length = s.Length;
            address += s.Length;
            Statements.push_back(std::move(s));
        }
    }

    // The line's label, its mnemonic or directive and its operands.
    bool Parse(std::size_t first, Statement& s) {
        // The line must have at least one token, as tokens[0] is read without a check; FirstPass
        // skips lines that have none.
        const TokenRange tokens = TokenRange(Store).subspan(first);
        const std::size_t n = tokens.size();
        // A directive at k, with or without a leading # or .; next is the
        // token after its name.
        const auto directiveAt = [&](std::size_t k, std::size_t& next) -> const Directive* {
            // Sets next even when the word turns out to be no directive, so next means something
            // only when the result is not null.
            if (k < n && (tokens[k].Is('#') || tokens[k].Is('.')) && k + 1 < n &&
                tokens[k + 1].What == SourceToken::Kind::Word) {
                next = k + 2;
                return FindDirective(tokens[k + 1].Upper);
            }
            if (k < n && tokens[k].What == SourceToken::Kind::Word) {
                next = k + 1;
                return FindDirective(tokens[k].Upper);
            }
            return nullptr;
        };
        // The chip's own instructions are words like any other without its
        // model, so that a source reads as it did before the model existed.
        const auto mnemonicAt = [&](std::size_t k) -> const MnemonicRows* {
            const MnemonicRows* m = k < n && tokens[k].What == SourceToken::Kind::Word
                                        ? FindMnemonic(tokens[k].Upper)
                                        : nullptr;
            return m != nullptr && m->Set == OpcodeSet::Chip && Set != OpcodeSet::Chip ? nullptr
                                                                                       : m;
        };

        std::size_t at = 0;
        std::size_t next = 0;
        // The colon settles it: even a mnemonic or a directive is taken as a label when one
        // follows it.
        if (tokens[0].What == SourceToken::Kind::Word && n > 1 && tokens[1].Is(':')) {
            s.Label = tokens[0].Upper;
            at = 2;
        } else if (tokens[0].What == SourceToken::Kind::Word && n > 1) {
            // Without a colon the first word is a label when it is neither
            // mnemonic nor directive and one follows; before EQU or SET it is
            // always the name defined (NAME EQU 5).
            const Directive* second = directiveAt(1, next);
            // LOOP MOV A,B makes LOOP a label, and MOV EQU 5 defines MOV. In FOO BAR nothing known
            // follows, so FOO is reported as no instruction; a label alone on its line needs its
            // colon for the same reason.
            const bool firstIsWord = mnemonicAt(0) != nullptr || directiveAt(0, next) != nullptr;
            if ((second != nullptr && second->Named) ||
                (!firstIsWord && (second != nullptr || mnemonicAt(1) != nullptr))) {
                s.Label = tokens[0].Upper;
                at = 1;
            }
        }
        // A label named HIGH or MOD could never be used, because expressions read these words as
        // operators.
        if (!s.Label.empty() && IsOperatorWord(s.Label)) {
            Fail(s, s.Label + " is an operator and cannot be a label");
            return false;
        }
        if (at < n) {
            if (const Directive* d = directiveAt(at, next)) {
                s.Dir = d;
                s.Op = d->Name;
            } else if (const MnemonicRows* m = mnemonicAt(at)) {
                s.Instruction = m;
                s.Op = tokens[at].Upper;
                // Overwrites what the failed try for a directive left in next.
                next = at + 1;
            } else if (tokens[at].What == SourceToken::Kind::Word) {
                Fail(s, tokens[at].Upper + " is not an instruction or a directive");
                return false;
            } else {
                Fail(s, "unexpected " + tokens[at].Text + " at the start of the line");
                return false;
            }
        } else {
            next = n;
        }
        s.TokenBegin = static_cast<std::uint32_t>(first + next);
        s.TokenEnd = static_cast<std::uint32_t>(first + n);
        s.OperandBegin = static_cast<std::uint32_t>(OperandStore.size());
        // Without tokens no range is stored and the count is 0. Otherwise the loop runs one step
        // past the last token to close the last operand: A , B gives the ranges 0 to 1 and 2 to 3.
        // MVI A, has two operands, the second empty, which Value reports as missing. A comma
        // inside a string does not split, since the string is one token.
        if (next < n) {
            std::uint32_t from = 0;
            const auto count = static_cast<std::uint32_t>(n - next);
            for (std::uint32_t k = 0; k <= count; ++k) {
                if (k == count || tokens[next + k].Is(',')) {
                    OperandStore.emplace_back(from, k);
                    from = k + 1;
                }
            }
        }
        s.OperandCount = static_cast<std::uint32_t>(OperandStore.size()) - s.OperandBegin;
        if (s.Dir != nullptr && s.Dir->Named && s.Label.empty()) {
            Fail(s, s.Op + " needs a name before it: COUNT " + s.Op + " 10");
            return false;
        }
        return true;
    }

    void DefineLabel(const std::string& name, std::int32_t address, std::int32_t line) {
        // try_emplace leaves an existing entry as it is, so after a duplicate the first definition
        // stays in force.
        const auto [it, added] = Symbols.try_emplace(name);
        if (!added) {
            Error(line, (it->second.Kind == DirectiveKind::Origin ? "Label " : "Symbol ") + name +
                            " already defined at line " + std::to_string(it->second.Line));
            return;
        }
        it->second = {address, true, line, DirectiveKind::Origin};
    }

    // EQU and SET in the first pass. An EQU whose value needs a name that
    // comes later waits for the end of the pass.
    void Define(Statement& s) {
        const bool set = s.Dir->Kind == DirectiveKind::Set;
        const auto [it, added] = Symbols.try_emplace(s.Label);
        Symbol& symbol = it->second;
        // Only a SET over an earlier SET is allowed. EQU over SET, SET over EQU and either over a
        // label are errors.
        if (!added && !(set && symbol.Kind == DirectiveKind::Set)) {
            Fail(s, (symbol.Kind == DirectiveKind::Origin ? "Label " : "Symbol ") + s.Label +
                        " already defined at line " + std::to_string(symbol.Line));
            return;
        }
        // The name is entered without a value before its expression is read. COUNT EQU COUNT+1
        // thus finds COUNT undefined, while a repeated N SET N+1 still sees the old value of N.
        if (added) {
            symbol = {0, false, s.Line, s.Dir->Kind};
        }
        const ExpressionValue v = Evaluate(s, TokensOf(s), false);
        if (v.Ok()) {
            symbol.Value = v.Value;
            symbol.Known = true;
            if (!set) {
                AddNotes(s.Line, v);
            }
        } else if (v.Undefined.empty()) {
            Fail(s, v.Error);
        } else if (!set) {
            // The index that this statement is about to get: FirstPass appends it right after
            // Define returns. An EQU has no length, so the check of the memory end cannot skip
            // that step.
            Pending.push_back(Statements.size());
        }
    }

    // Names first; only then are words that name nothing read as numbers.
    void ResolvePending() {
        // With the order reversed, a word such as BEAD could be read as a number although an EQU
        // still waiting defines it.
        Resolve(false);
        Resolve(true);
        // What is left depends on a name that is defined nowhere, on itself through a circle of
        // EQUs, or on an expression that fails for another reason, such as a division by zero.
        for (const std::size_t k : Pending) {
            Statement& s = Statements[k];
            Fail(s, Evaluate(s, TokensOf(s)).Error);
        }
    }

    void Resolve(bool final) {
        // Sweeps repeat until one settles nothing, so EQUs may refer to each other in any order.
        // With A1 EQU B1 above B1 EQU C1 and C1 a label, the first sweep settles B1 and the second
        // A1. Each further sweep needs progress, so a circle cannot loop forever.
        for (bool progress = true; progress && !Pending.empty();) {
            progress = false;
            for (auto it = Pending.begin(); it != Pending.end();) {
                const Statement& s = Statements[*it];
                const ExpressionValue v = Evaluate(s, TokensOf(s), final);
                if (v.Ok()) {
                    Symbol& symbol = Symbols[s.Label];
                    symbol.Value = v.Value;
                    symbol.Known = true;
                    AddNotes(s.Line, v);
                    it = Pending.erase(it);
                    progress = true;
                } else {
                    ++it;
                }
            }
        }
    }

    // ---- the second pass: the bytes -----------------------------------

    void SecondPass() {
        for (Statement& s : Statements) {
            if (s.Failed || (s.Instruction == nullptr && s.Dir == nullptr)) {
                continue;
            }
            if (s.Instruction != nullptr) {
                Encode(s);
                continue;
            }
            switch (s.Dir->Kind) {
            case DirectiveKind::Bytes:
            case DirectiveKind::Words:
                Data(s);
                break;
            case DirectiveKind::Set: {
                // Replaying SET in source order gives the operands below it the value in force at
                // their line: N SET 1, DB N, N SET 2, DB N writes 1 and then 2.
                const ExpressionValue v = Evaluate(s, TokensOf(s));
                if (!v.Ok()) {
                    Fail(s, v.Error);
                    break;
                }
                Symbols[s.Label].Value = v.Value;
                Symbols[s.Label].Known = true;
                AddNotes(s.Line, v);
                break;
            }
            case DirectiveKind::End:
                if (!TokensOf(s).empty()) {
                    if (const auto v =
                            Value(s, TokensOf(s), {"the start address of END", {}}, 0, 0xFFFF)) {
                        Start = static_cast<std::int32_t>(*v);
                    }
                }
                break;
            // The other directives did their work in the first pass and write no bytes.
            default:
                break;
            }
        }
    }

    void Encode(Statement& s) {
        const MnemonicRows& m = *s.Instruction;
        const RowInfo& first = m.Rows.front();
        // The first row speaks for the whole mnemonic, so its rows must take the same number and
        // kinds of operands.
        const std::size_t wanted =
            (first.First == Operand::None ? 0 : 1) + (first.Second == Operand::None ? 0 : 1);
        if (s.OperandCount != wanted) {
            static constexpr const char* Counts[] = {"no operand", "one operand", "two operands"};
            Fail(s, s.Op + " takes " + Counts[wanted]);
            return;
        }
        const RowInfo* row = &first;
        // Without operands, or with a value as the first one, there is nothing to choose by and
        // the first row is used, as for RET and JMP. Otherwise the RST number or the register
        // picks the row.
        if (first.First != Operand::None && !IsImmediate(first.First)) {
            row = nullptr;
            if (first.First == Operand::Restart) {
                const auto v = Value(s, OperandOf(s, 0), {"the number of RST", {}}, 0, 7);
                if (!v) {
                    return;
                }
                for (const RowInfo& r : m.Rows) {
                    // Bits 3 to 5 of the opcode hold the number: for RST 3 the opcode is DFh, and
                    // DFh shifted right by 3 is 1Bh, whose low three bits are 3.
                    if ((r.Opcode >> 3 & 7) == *v) {
                        row = &r;
                    }
                }
            } else {
                const TokenRange op1 = OperandOf(s, 0);
                const TokenRange op2 = wanted > 1 ? OperandOf(s, 1) : TokenRange();
                const bool twoRegisters =
                    first.Second != Operand::None && !IsImmediate(first.Second);
                if (!IsRegisterOperand(op1) || (twoRegisters && !IsRegisterOperand(op2))) {
                    const TokenRange bad = IsRegisterOperand(op1) ? op2 : op1;
                    Fail(s, s.Op + " needs a register here, not " + OperandText(bad));
                    return;
                }
                for (const RowInfo& r : m.Rows) {
                    // A mnemonic from a small set can have further rows in a larger one, so each
                    // row's own set is checked as well.
                    if (r.Set <= Set && NamesField(r.FirstName, op1[0].Upper) &&
                        (!twoRegisters || NamesField(r.SecondName, op2[0].Upper))) {
                        row = &r;
                        break;
                    }
                }
                // The operand is a word but no row of the chosen set takes it, as with STAX H.
                if (row == nullptr) {
                    Fail(s, OperandText(op1) + (twoRegisters ? "," + OperandText(op2) : "") +
                                " is not an operand of " + s.Op);
                    return;
                }
            }
        }
        std::vector<std::uint8_t>& bytes = RunAt(s.Address);
        bytes.push_back(row->Opcode);
        // Returns true when there is nothing to write, so that the two calls below can be chained
        // and the second is skipped after an error. It writes through the reference to the run,
        // which stays valid because RunAt is not called in between.
        const auto immediate = [&](Operand operand, std::size_t k) {
            if (!IsImmediate(operand)) {
                return true;
            }
            const bool word = KindOf(operand) == OperandKind::Word;
            const bool address = operand == Operand::Address16 || operand == Operand::Target16;
            const FieldName what{s.Op == "IN" || s.Op == "OUT" ? "the port of "
                                 : address                     ? "the address of "
                                 : word                        ? "the word of "
                                                               : "the byte of ",
                                 s.Op};
            const auto v =
                Value(s, OperandOf(s, k), what, word ? -32768 : -128, word ? 0xFFFF : 0xFF);
            if (!v) {
                return false;
            }
            bytes.push_back(static_cast<std::uint8_t>(*v & 0xFF));
            // The 8085 stores words low byte first: 1234h becomes 34h, 12h.
            if (word) {
                bytes.push_back(static_cast<std::uint8_t>(*v >> 8 & 0xFF));
            }
            return true;
        };
        // A failure leaves its bytes half written; the whole assembly fails then.
        immediate(row->First, 0) && immediate(row->Second, 1);
    }

    // Checks only the form, one single word; whether it names a register of this instruction is
    // decided by NamesField.
    static bool IsRegisterOperand(TokenRange op) {
        return op.size() == 1 && op[0].What == SourceToken::Kind::Word;
    }

    void Data(Statement& s) {
        const bool words = s.Dir->Kind == DirectiveKind::Words;
        std::vector<std::uint8_t>& bytes = RunAt(s.Address);
        for (std::size_t k = 0; k < s.OperandCount; ++k) {
            const TokenRange op = OperandOf(s, k);
            // A string alone in DB gives one byte per character and may have any length. In DW it
            // is a value of one or two characters: DW 'AB' is 4142h and is stored as 42h, 41h.
            if (!words && op.size() == 1 && op[0].What == SourceToken::Kind::String) {
                if (op[0].Text.empty()) {
                    Fail(s, "an empty string gives DB no byte");
                    return;
                }
                bytes.insert(bytes.end(), op[0].Text.begin(), op[0].Text.end());
                continue;
            }
            const auto v = words ? Value(s, op, {"a word of DW", {}}, -32768, 0xFFFF)
                                 : Value(s, op, {"a byte of DB", {}}, -128, 0xFF);
            if (!v) {
                return;
            }
            bytes.push_back(static_cast<std::uint8_t>(*v & 0xFF));
            if (words) {
                bytes.push_back(static_cast<std::uint8_t>(*v >> 8 & 0xFF));
            }
        }
    }

    // The run of bytes that goes on at address: the last one when it ends
    // there, else a new one.
    std::vector<std::uint8_t>& RunAt(std::int32_t address) {
        // After three bytes at 8000h, a statement at 8003h continues the run, while a gap left by
        // DS or ORG starts a new one. The reference returned is good only until the next call,
        // since a new run may move the others.
        if (Runs.empty() ||
            Runs.back().first + static_cast<std::int32_t>(Runs.back().second.size()) != address) {
            Runs.emplace_back(address, std::vector<std::uint8_t>{});
        }
        return Runs.back().second;
    }

    // ---- values ---------------------------------------------------------

    TokenRange TokensOf(const Statement& s) const {
        // The span is valid only until the store grows, so it is made anew for each use and not
        // kept in the statement.
        return TokenRange(Store).subspan(s.TokenBegin, s.TokenEnd - s.TokenBegin);
    }

    TokenRange OperandOf(const Statement& s, std::size_t k) const {
        // The stored ranges count from the statement's first operand token. k is not checked and
        // must be below OperandCount.
        const auto [from, to] = OperandStore[s.OperandBegin + k];
        return TokensOf(s).subspan(from, to - from);
    }

    ExpressionValue Evaluate(const Statement& s, TokenRange tokens, bool final = true) const {
        // Radix and address come from the statement, so plain numbers and $ mean the same in both
        // passes.
        return EvaluateExpression(tokens, {s.Radix, s.Address, this, final});
    }

    // The value of an operand that must lie in [low, high] for the field
    // that what names; empty after an error.
    std::optional<std::int64_t> Value(Statement& s, TokenRange tokens, FieldName what,
                                      std::int64_t low, std::int64_t high) {
        if (tokens.empty()) {
            Fail(s, what.Text() + " is missing");
            return std::nullopt;
        }
        const ExpressionValue v = Evaluate(s, tokens);
        if (!v.Ok()) {
            Fail(s, v.Error);
            return std::nullopt;
        }
        if (v.Value < low || v.Value > high) {
            // Explains a likely slip: in radix 16, MVI A,100D reads as 100Dh, or 4109, which does
            // not fit a byte, while the decimal 100 would. The message then suggests 100T. The
            // hint appears only when the other reading fits the field.
            if (v.OtherReading && *v.OtherReading >= low && *v.OtherReading <= high) {
                const std::string digits = v.SoleNumber.substr(0, v.SoleNumber.size() - 1);
                Fail(s, v.SoleNumber + " is " + v.SoleNumber + "h in radix 16: write " + digits +
                            (v.SoleNumber.back() == 'B' ? "Y" : "T") + ", or RADIX 10");
            } else {
                Fail(s, "value " + HexText(v.Value) + " does not fit " + what.Text());
            }
            return std::nullopt;
        }
        AddNotes(s.Line, v);
        return v.Value;
    }

    // A first-pass value (ORG, DS): every name in it must be defined above.
    std::optional<std::int64_t> ValueNow(Statement& s, FieldName what, std::int64_t low,
                                         std::int64_t high) {
        // ORG and DS fix the addresses of what follows, so their value cannot wait for a later
        // label. Value then evaluates the same tokens again for the range check, the notes and the
        // remaining messages.
        const ExpressionValue v = Evaluate(s, TokensOf(s));
        if (!v.Undefined.empty()) {
            Fail(s, v.Error + ": " + s.Op + " takes names defined above it");
            return std::nullopt;
        }
        return Value(s, TokensOf(s), what, low, high);
    }

    void AddNotes(std::int32_t line, const ExpressionValue& v) {
        for (const std::string& note : v.Notes) {
            Notes.push_back({line, note});
        }
    }

    void Fail(Statement& s, const std::string& message) {
        s.Failed = true;
        Error(s.Line, message);
    }

    // One error per line: the first one found.
    void Error(std::int32_t line, const std::string& message) {
        // The last error is checked first because repeated errors on a line often come in a row.
        // The full search is still needed, as the second pass returns to lines that come before
        // errors already listed.
        if (!Errors.empty() && Errors.back().Line == line) {
            return;
        }
        for (const AssemblyError& e : Errors) {
            if (e.Line == line) {
                return;
            }
        }
        Errors.push_back({line, message});
    }

    // A view of the caller's text, and Options below is a reference, so both must outlive the
    // assembler.
    std::string_view Text;
    const AssemblyOptions& Options;
    OpcodeSet Set; // the instructions known: the processor model's
    std::vector<Statement> Statements;
    std::vector<SourceToken> Store; // every statement's tokens, one after another
    // Start and end of each operand, counted from its statement's TokenBegin.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> OperandStore;
    std::unordered_map<std::string, Symbol> Symbols;
    std::vector<std::size_t> Pending; // EQU statements waiting for a later name
    std::vector<AssemblyError> Errors;
    std::vector<AssemblyNote> Notes;
    std::vector<ListedLine> Lines;
    std::vector<std::int32_t> Origins;
    // Address and bytes of each run in source order. Runs may overlap after an ORG to an earlier
    // address, and Commit lets the later one win by copying them in this order.
    std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> Runs;
    std::optional<std::int32_t> FirstOrigin;
    std::optional<std::int32_t> Start;
};

} // namespace

// On failure memory, the code map and the earlier program's listing stay as they were; only the
// error list, the message and the error line are replaced.
bool AssembleExtended(std::string_view text, MachineState& machine, AssemblerState& state,
                      const AssemblyOptions& options, OpcodeSet set) {
    ExtendedAssembler assembler(text, options, set);
    if (assembler.Run()) {
        assembler.Commit(machine, state);
        return true;
    }
    state.Extended.Errors = assembler.TakeErrors();
    // Run returns false only when there is an error, so front exists, and after the sort it is the
    // one with the lowest line.
    const AssemblyError& first = state.Extended.Errors.front();
    state.AsmErrorMessage = "Line " + std::to_string(first.Line) + ": " + first.Message;
    state.AsmErrorLine = static_cast<std::int16_t>(std::min(first.Line, LastCodeLine));
    return false;
}

} // namespace pelmora

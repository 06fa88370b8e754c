// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/Watches.h"

#include "assembler/AssemblerState.h"
#include "base/Hex.h"
#include "base/Trim.h"
#include "base/ValueForms.h"
#include "processor/MachineState.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace pelmora {

namespace {

// Turns what the user typed into a watched place or a stop condition, and tests conditions against
// the machine. ParseWatch splits the text at a comparison operator; without one the text is a
// register, a range or an address, and with one it is a condition on a register or a bracketed
// address. Errors travel back as text beside an empty result. WatchConditions keeps the parsed
// conditions and, for each, whether it held at the last look, so Set comes first, then Start, then
// Became after each instruction.
constexpr std::array<std::string_view, 12> RegisterNames = {"A", "B",  "C",  "D",  "E",  "H",
                                                            "L", "BC", "DE", "HL", "SP", "PC"};

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Relies on WatchRegister declaring the pairs, SP and PC after the 8-bit registers.
bool IsWord(WatchRegister r) {
    return r >= WatchRegister::BC;
}

// The index of the matching name is cast to WatchRegister, so RegisterNames and the enum must keep
// the same order: "HL" is found at index 9, which is WatchRegister::HL.
std::optional<WatchRegister> RegisterNamed(std::string_view text) {
    const std::string upper = Upper(TrimSpaces(text));
    for (std::size_t i = 0; i < RegisterNames.size(); ++i) {
        if (upper == RegisterNames[i])
            return static_cast<WatchRegister>(i);
    }
    return std::nullopt;
}

bool IsNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '@' || c == '?';
}

// An empty Value means the text was refused and Error says why; on success Error is empty.
struct Address {
    std::optional<std::uint16_t> Value;
    std::string Error;
};

// A number (hexadecimal unless it says otherwise), or a label and an
// offset: "9000", "9000h", "COUNT", "COUNT+3", "COUNT-1".
Address ParseAddress(std::string_view text, const WatchLabels& labels) {
    text = TrimSpaces(text);
    if (text.empty())
        return {std::nullopt, "An address is missing"};
    // The search starts at the second character, so a leading sign stays in head and is refused
    // below. It also means head has at least one character when front() is read.
    const std::size_t op = text.find_first_of("+-", 1);
    const std::string_view head = TrimSpaces(text.substr(0, op));
    const std::string name = Upper(head);
    std::optional<std::uint16_t> base;
    // A label first: a name such as BEEF is a number only when no label has it.
    if (labels && IsNameStart(head.front()))
        base = labels(name);
    if (!base && head.front() != '+' && head.front() != '-')
        base = ParseValue(head, 16);
    if (!base) {
        const bool isName =
            IsNameStart(head.front()) && std::all_of(head.begin(), head.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) != 0 || IsNameStart(c);
            });
        return {std::nullopt, (isName ? "Unknown label " : "Bad address ") + name};
    }
    if (op == std::string_view::npos)
        return {base, {}};
    const std::string_view rest = TrimSpaces(text.substr(op + 1));
    // A second sign is refused here, so "COUNT+-1" is a bad offset and not a signed one.
    const auto offset = rest.empty() || rest.front() == '+' || rest.front() == '-'
                            ? std::nullopt
                            : ParseValue(rest, 16);
    if (!offset)
        return {std::nullopt, "Bad offset " + std::string(TrimSpaces(text.substr(op)))};
    // Worked out as int, so that a result outside 16 bits is seen before narrowing: FFFF+1 gives
    // 10000h and is refused, where a 16-bit sum would wrap to 0000h.
    const int value = text[op] == '+' ? *base + *offset : *base - *offset;
    if (value < 0 || value > 0xFFFF)
        return {std::nullopt, "Address out of range " + std::string(text)};
    return {static_cast<std::uint16_t>(value), {}};
}

struct Operator {
    std::string_view Text;
    WatchCompare Compare;
};

// Longest first, so that "<=" is not read as "<".
constexpr std::array<Operator, 8> Operators = {{{"<>", WatchCompare::NotEqual},
                                                {"!=", WatchCompare::NotEqual},
                                                {"<=", WatchCompare::LessOrEqual},
                                                {">=", WatchCompare::GreaterOrEqual},
                                                {"==", WatchCompare::Equal},
                                                {"=", WatchCompare::Equal},
                                                {"<", WatchCompare::Less},
                                                {">", WatchCompare::Greater}}};

// Where the comparison stands, outside a quoted character ("A = '='").
std::optional<std::pair<std::size_t, Operator>> FindOperator(std::string_view text) {
    // The leftmost operator wins, and at one position the table order decides: "HL >= 9005" gives
    // position 3 with ">=". After an opening quote with no closing one, nothing more is found.
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        for (const Operator& op : Operators) {
            if (text.substr(i, op.Text.size()) == op.Text)
                return std::pair{i, op};
        }
    }
    return std::nullopt;
}

// The upper-case copy serves only to match the prefix. The result is a view into the caller's
// text, so a quoted character such as 'a' keeps its case. The space ending each prefix keeps a
// label like WHENEVER whole.
std::string_view WithoutWhen(std::string_view text) {
    const std::string upper = Upper(text);
    for (const std::string_view prefix : {"STOP WHEN ", "WHEN "}) {
        if (upper.starts_with(prefix))
            return TrimSpaces(text.substr(prefix.size()));
    }
    return text;
}

WatchParse Failed(std::string error) {
    return {std::nullopt, std::move(error)};
}

// Tries a register name, then a range, then a single address. The range has to be split before
// ParseAddress runs, as that reads just one address: "9000..900F" becomes First 9000h and Last
// 900Fh.
WatchParse ParsePlace(std::string_view text, const WatchLabels& labels) {
    Watch w;
    if (const auto r = RegisterNamed(text)) {
        w.Place.IsRegister = true;
        w.Place.Register = *r;
        return {w, {}};
    }
    if (const std::size_t dots = text.find(".."); dots != std::string_view::npos) {
        const Address first = ParseAddress(text.substr(0, dots), labels);
        if (!first.Value)
            return Failed(first.Error);
        const Address last = ParseAddress(text.substr(dots + 2), labels);
        if (!last.Value)
            return Failed(last.Error);
        if (*last.Value < *first.Value)
            return Failed("A range ends after it begins");
        // Both ends count: 9000..90FF is 256 bytes and passes, 9000..9100 is 257 and is refused.
        if (*last.Value - *first.Value + 1 > MaxWatchBytes)
            return Failed("A range is at most 256 bytes");
        w.Place.First = *first.Value;
        w.Place.Last = *last.Value;
        return {w, {}};
    }
    const Address at = ParseAddress(text, labels);
    if (!at.Value)
        return Failed(at.Error);
    w.Place.First = w.Place.Last = *at.Value;
    return {w, {}};
}

const char* OperatorText(WatchCompare c) {
    switch (c) {
    case WatchCompare::Equal:
        return "=";
    case WatchCompare::NotEqual:
        return "<>";
    case WatchCompare::Less:
        return "<";
    case WatchCompare::Greater:
        return ">";
    case WatchCompare::LessOrEqual:
        return "<=";
    case WatchCompare::GreaterOrEqual:
        // Leaves the switch for the return below it, so that each path through the function
        // returns a text.
        break;
    }
    return ">=";
}

} // namespace

// The returned function holds a reference, so assembler must outlive it, and a lookup sees the
// table as it is at that moment. Names are compared exactly, which is why ParseAddress passes them
// in upper case. If a name is defined twice, the first entry is used.
WatchLabels ClassicLabels(const AssemblerState& assembler) {
    return [&assembler](std::string_view name) -> std::optional<std::uint16_t> {
        for (int i = 0; i < assembler.LabelCount; ++i) {
            const LabelEntry& e = assembler.LabelTable[static_cast<std::size_t>(i)];
            if (e.Kind == LabelKind::Definition && e.Name == name)
                return static_cast<std::uint16_t>(e.Address);
        }
        return std::nullopt;
    };
}

WatchParse ParseWatch(std::string_view text, const WatchLabels& labels) {
    text = WithoutWhen(TrimSpaces(text));
    if (text.empty())
        return Failed("Nothing to watch");
    const auto op = FindOperator(text);
    if (!op)
        return ParsePlace(text, labels);

    std::string_view left = TrimSpaces(text.substr(0, op->first));
    const std::string_view right = TrimSpaces(text.substr(op->first + op->second.Text.size()));
    Watch w;
    // The length test keeps a lone "[" or "]" from being cut as if it were a pair. "[]" passes it,
    // and ParseAddress then reports the missing address.
    if (left.size() >= 2 && left.front() == '[' && left.back() == ']') {
        const Address at = ParseAddress(left.substr(1, left.size() - 2), labels);
        if (!at.Value)
            return Failed(at.Error);
        w.Place.First = w.Place.Last = *at.Value;
    } else if (const auto r = RegisterNamed(left)) {
        w.Place.IsRegister = true;
        w.Place.Register = *r;
    } else {
        return Failed("A condition compares a register or [address]");
    }
    // The left side sets the width its value is parsed with: 16 bits for a pair, SP or PC, 8 for a
    // single register or a memory byte.
    const int bits = w.Place.IsRegister && IsWord(w.Place.Register) ? 16 : 8;
    auto value = ParseValue(right, bits);
    if (!value && bits == 16 && !right.empty()) {
        // A pair, SP or PC may be compared with an address: "PC = LOOP".
        const Address at = ParseAddress(right, labels);
        // Only an unknown label is reported in the address parser's words; its other errors end as
        // "Bad value" below.
        if (!at.Value && at.Error.starts_with("Unknown label"))
            return Failed(at.Error);
        value = at.Value;
    }
    if (!value)
        return Failed(right.empty() ? "A value is missing" : "Bad value " + std::string(right));
    w.IsCondition = true;
    w.Compare = op->second.Compare;
    w.Value = *value;
    return {w, {}};
}

std::uint16_t ReadWatch(const MachineState& m, const WatchPlace& place) {
    if (!place.IsRegister)
        return m.Memory[place.First];
    switch (place.Register) {
    case WatchRegister::A:
        return m.A;
    case WatchRegister::B:
        return m.B;
    case WatchRegister::C:
        return m.C;
    case WatchRegister::D:
        return m.D;
    case WatchRegister::E:
        return m.E;
    case WatchRegister::H:
        return m.H;
    case WatchRegister::L:
        return m.L;
    case WatchRegister::BC:
        // The first register of a pair is the high byte: B = 90h and C = 05h read as 9005h.
        return static_cast<std::uint16_t>(m.B << 8 | m.C);
    case WatchRegister::DE:
        return static_cast<std::uint16_t>(m.D << 8 | m.E);
    case WatchRegister::HL:
        return m.HL();
    case WatchRegister::SP:
        return m.SP;
    case WatchRegister::PC:
        break;
    }
    return m.PC;
}

// Both sides are unsigned, so a register holding FFh is greater than 05h, not less.
bool ConditionHolds(const MachineState& m, const Watch& watch) {
    const std::uint16_t v = ReadWatch(m, watch.Place);
    switch (watch.Compare) {
    case WatchCompare::Equal:
        return v == watch.Value;
    case WatchCompare::NotEqual:
        return v != watch.Value;
    case WatchCompare::Less:
        return v < watch.Value;
    case WatchCompare::Greater:
        return v > watch.Value;
    case WatchCompare::LessOrEqual:
        return v <= watch.Value;
    case WatchCompare::GreaterOrEqual:
        break;
    }
    return v >= watch.Value;
}

std::string ConditionText(const Watch& watch) {
    const WatchPlace& p = watch.Place;
    // Picks the digits of the value: 5 is written 05 for A or a memory byte, and 0005 for HL.
    const bool word = p.IsRegister && IsWord(p.Register);
    std::string left = p.IsRegister
                           ? std::string(RegisterNames[static_cast<std::size_t>(p.Register)])
                           : "[" + FormatHexLong(p.First) + "h]";
    char value[8];
    std::snprintf(value, sizeof value, word ? "%04X" : "%02X", watch.Value);
    return left + " " + OperatorText(watch.Compare) + " " + value;
}

std::string ConditionStopMessage(const Watch& watch, int line, std::uint16_t pc) {
    char where[40];
    std::snprintf(where, sizeof where, " at line %d (%04Xh)", line, pc);
    return "Stopped when " + ConditionText(watch) + where;
}

// Held gets one entry per condition, as Start and Became index both lists together. All begin as
// not held, so without a Start before the run a condition that is already true would count as
// having become true. SIZE_MAX makes Met() return null.
void WatchConditions::Set(std::vector<Watch> conditions) {
    Conditions = std::move(conditions);
    Held.assign(Conditions.size(), 0);
    MetIndex = SIZE_MAX;
}

void WatchConditions::Start(const MachineState& m) {
    MetIndex = SIZE_MAX;
    for (std::size_t i = 0; i < Conditions.size(); ++i)
        Held[i] = ConditionHolds(m, Conditions[i]) ? 1 : 0;
}

bool WatchConditions::Became(const MachineState& m) {
    bool became = false;
    for (std::size_t i = 0; i < Conditions.size(); ++i) {
        const bool now = ConditionHolds(m, Conditions[i]);
        // Only a change from false to true counts. With "A = 05", the instruction that loads 05
        // into A stops the run; while A stays 05 nothing more happens, and once A has been 06 the
        // condition can stop a run again. If several become true together, the first in the list
        // is reported.
        if (now && Held[i] == 0 && !became) {
            became = true;
            MetIndex = i;
        }
        // Updated for every condition, even after one was met; leaving the loop early would make
        // the later ones look newly true at the next call.
        Held[i] = now ? 1 : 0;
    }
    return became;
}

} // namespace pelmora

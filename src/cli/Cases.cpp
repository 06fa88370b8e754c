// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Cases.h"

#include "base/Hex.h"
#include "cli/RunnerOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

namespace pelmora::cli {

namespace {

// Turns text into test cases, each a list of runner arguments plus a list of typed expectations.
// ReadCases cuts the text into lines and Classify finds the keyword of each; Input and Options
// words then go through CaseArguments, Expect words through ParseItem. Steps that can fail return
// either a result or a message, and the first message ends the reading as a CaseError. Input
// arguments gather until an Expect line takes them, while Options arguments gather for the whole
// text and go in front of each case at the end. PutChoicesFirst works on a finished case and adds
// arguments only where the case has not chosen.
struct CaseOption {
    std::string_view Name;
    bool TakesValue;
    bool IsPath;
};

// What a case may set: its inputs and how the program is read and run. The
// outputs (--dump, --hex-out, --trace ...) belong to the checker, and the
// kit's options pass to the runner, which may not know them yet.
constexpr std::array<CaseOption, 15> CaseOptions{{
    {"--mem", true, false},
    {"--port", true, false},
    {"--set", true, false},
    {"--load", true, true},
    {"--load-hex", true, true},
    {"--interrupt", true, false},
    {"--sid", true, false},
    {"--full-8085", false, false},
    {"--max-steps", true, false},
    {"--cpu", true, false},
    {"--syntax", true, false},
    {"--radix", true, false},
    {"--switches", true, false},
    {"--keys", true, false},
    {"--device", true, false},
}};

// Matches the exact spelling, case included; null means the option may not stand in a case.
const CaseOption* FindCaseOption(std::string_view name) {
    for (const CaseOption& o : CaseOptions) {
        if (o.Name == name) {
            return &o;
        }
    }
    return nullptr;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// The result is a view into the caller's text, so it lives only as long as that text.
std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// Words separated by blanks; double quotes keep blanks inside a word.
std::variant<std::vector<std::string>, std::string> SplitWords(std::string_view text) {
    // Quotes are dropped and may open in the middle of a word: DISPLAY=" 12" becomes the one word
    // DISPLAY= 12. Nothing escapes a quote, so a word cannot contain one.
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            // A quote alone starts a word, so that "" counts as an empty word and does not vanish.
            inWord = true;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) {
                words.push_back(std::move(word));
                // A moved-from string has no promised content, so it is cleared before the next
                // word is built in it.
                word.clear();
            }
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        return std::string("a quote is not closed");
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

// The digit limit bounds the value: two digits give at most FF and four at most FFFF, so the
// callers' narrowing casts lose nothing. A sign or a 0x prefix is refused.
std::optional<unsigned> HexValue(std::string_view text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) {
        return std::nullopt;
    }
    unsigned value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars stops at the first character it cannot use, so 9G would yield 9; the pointer must
    // have reached the end for the whole text to count.
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::vector<std::uint8_t>> HexBytes(std::string_view list) {
    std::vector<std::uint8_t> bytes;
    // Each pass reads up to the next comma, or the rest when there is none: 01,02 gives 01, then
    // 02. An empty piece, as in 01,,02 or after a last comma, makes HexValue fail and with it the
    // whole list.
    for (;;) {
        const auto comma = list.find(',');
        const auto byte = HexValue(list.substr(0, comma), 2);
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(*byte));
        if (comma == std::string_view::npos) {
            return bytes;
        }
        list.remove_prefix(comma + 1);
    }
}

bool IsHexDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// One Expect item, or why it is not one.
std::variant<Expectation, std::string> ParseItem(std::string_view item) {
    // The first operator splits the item, so later ones belong to the value. An operator in front
    // leaves no name and is refused.
    const auto opAt = item.find_first_of("=<>");
    if (opAt == std::string_view::npos || opAt == 0) {
        return "'" + std::string(item) +
               "' is not an expectation (NAME=VALUE, as A=05 or 9000=01,02)";
    }
    Expectation e;
    // Only the name is put in upper case. The value keeps its spelling, which matters for DISPLAY;
    // hexadecimal digits are read in either case anyway.
    e.Name = Upper(item.substr(0, opAt));
    std::string_view rest = item.substr(opAt);
    Bound bound = Bound::Equal;
    // The two-character operators must be tried before < and >, or T<=500 would be read as a bound
    // Below with the value =500.
    if (rest.starts_with("<=")) {
        bound = Bound::AtMost;
        rest.remove_prefix(2);
    } else if (rest.starts_with(">=")) {
        bound = Bound::AtLeast;
        rest.remove_prefix(2);
    } else if (rest.starts_with("<")) {
        bound = Bound::Below;
        rest.remove_prefix(1);
    } else if (rest.starts_with(">")) {
        bound = Bound::Above;
        rest.remove_prefix(1);
    } else {
        // Only = is left here, and the bound stays Equal.
        rest.remove_prefix(1);
    }
    const std::string value(rest);
    const std::string quoted = "'" + std::string(item) + "': ";
    if (bound != Bound::Equal && e.Name != "T" && e.Name != "STEPS") {
        return quoted + "only T and STEPS take a bound (<, <=, >, >=)";
    }

    static constexpr std::string_view Registers = "BCDEHLFA"; // codes 0-5, then F, A
    static constexpr std::string_view Flags[] = {"S", "Z", "AC", "P", "CY"};
    static constexpr std::string_view Words[] = {"BC", "DE", "HL", "SP", "PC"};
    if (e.Name.size() == 1 && Registers.find(e.Name[0]) != std::string_view::npos) {
        const auto byte = HexValue(value, 2);
        if (!byte) {
            return quoted + "a register holds a byte, 0 to FF in hexadecimal";
        }
        e.What = Expectation::Kind::Register;
        e.Bytes = {static_cast<std::uint8_t>(*byte)};
        return e;
    }
    if (std::find(std::begin(Flags), std::end(Flags), e.Name) != std::end(Flags)) {
        if (value != "0" && value != "1") {
            return quoted + "a flag is 0 or 1";
        }
        e.What = Expectation::Kind::Flag;
        e.Bit = value == "1";
        return e;
    }
    if (std::find(std::begin(Words), std::end(Words), e.Name) != std::end(Words)) {
        const auto word = HexValue(value, 4);
        if (!word) {
            return quoted + "a register pair holds 0 to FFFF in hexadecimal";
        }
        // SP and PC get a kind of their own; BC, DE and HL are pairs. The value is in Word for
        // both kinds.
        e.What =
            e.Name == "SP" || e.Name == "PC" ? Expectation::Kind::Word : Expectation::Kind::Pair;
        e.Word = static_cast<std::uint16_t>(*word);
        return e;
    }
    if (e.Name == "T" || e.Name == "STEPS") {
        std::int64_t n = 0;
        const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // from_chars accepts a minus sign for a signed type, hence the test for n < 0; a count too
        // large for 64 bits sets ec. T<=500 passes with Compare AtMost and Count 500.
        if (value.empty() || ec != std::errc() || ptr != value.data() + value.size() || n < 0) {
            return quoted + "expected a decimal count of 0 or more";
        }
        e.What = e.Name == "T" ? Expectation::Kind::TStates : Expectation::Kind::Steps;
        e.Compare = bound;
        e.Count = n;
        return e;
    }
    if (e.Name == "END") {
        // The end is compared in upper case, so halt and HALT mean the same.
        const std::string end = Upper(value);
        e.What = Expectation::Kind::End;
        if (end == "HALT") {
            e.End = ExpectedEnd::Halt;
        } else if (end == "END-OF-CODE") {
            e.End = ExpectedEnd::EndOfCode;
        } else if (end == "STEP-LIMIT") {
            e.End = ExpectedEnd::StepLimit;
        } else {
            return quoted + "the end is halt, end-of-code or step-limit";
        }
        return e;
    }
    if (e.Name == "DISPLAY") {
        // As --display prints the digits; quotes keep leading blanks.
        e.What = Expectation::Kind::Display;
        e.Digits = value;
        // Trailing blanks carry no meaning in the comparison text, so "12  " and "12" give the
        // same Digits; leading blanks stay.
        while (!e.Digits.empty() && e.Digits.back() == ' ')
            e.Digits.pop_back();
        return e;
    }
    // Addresses and ports come last, after the fixed names have been tried. What follows PORT must
    // be two hex digits, and a name without PORT must be four, so 900 is refused and 0900 is
    // taken.
    const bool port = e.Name.starts_with("PORT");
    const std::string_view where = std::string_view(e.Name).substr(port ? 4 : 0);
    if (IsHexDigits(where) && where.size() == (port ? 2u : 4u)) {
        const auto bytes = HexBytes(value);
        // The digits and their number were checked just above, so HexValue has a value here and
        // can be dereferenced.
        const unsigned start = *HexValue(where, 4);
        const unsigned size = port ? 0x100 : 0x10000;
        if (!bytes) {
            return quoted + "expected bytes 0 to FF in hexadecimal, separated by commas";
        }
        // The sum is one past the last byte, so it may equal the size: FFFF=01 gives 10000 and
        // passes, FFFF=01,02 gives 10001 and is refused. Nothing wraps round to 0000.
        if (start + bytes->size() > size) {
            return quoted + (port ? "the bytes run past port FF" : "the bytes run past FFFF");
        }
        e.What = port ? Expectation::Kind::Port : Expectation::Kind::Memory;
        e.Where = static_cast<std::uint16_t>(start);
        e.Bytes = *bytes;
        return e;
    }
    return quoted +
           "the name is a register (A F B C D E H L), a pair (BC DE HL SP PC), a flag (S Z AC P "
           "CY), an address of four hex digits, PORTnn, T, STEPS, END or DISPLAY";
}

std::string Located(int line, const std::string& message) {
    return "line " + std::to_string(line) + ": " + message;
}

// The words of an Input or Options line as runner options, paths resolved.
std::variant<std::vector<std::string>, std::string>
CaseArguments(const std::vector<std::string>& words, const std::string& folder) {
    // Each option that takes a value leaves as one NAME=VALUE word, whichever way it was written:
    // the two words --mem 9000=9C,8B become --mem=9000=9C,8B.
    std::vector<std::string> args;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // The first = ends the option's name, so the value may hold more of them. Without one,
        // find gives npos and the whole word is the name.
        const auto eq = word.find('=');
        const std::string name = word.substr(0, eq);
        const CaseOption* option = word.starts_with("--") ? FindCaseOption(name) : nullptr;
        if (option == nullptr) {
            return "'" + word +
                   "' cannot stand in a case: it takes --mem, --port, --set, --load, --load-hex, "
                   "--interrupt, --sid, --full-8085, --max-steps, --cpu, --syntax, --radix, "
                   "--switches, --keys and --device";
        }
        if (!option->TakesValue) {
            args.push_back(word);
            continue;
        }
        std::string value;
        if (eq != std::string::npos) {
            value = word.substr(eq + 1);
        } else if (i + 1 < words.size()) {
            // The next word is taken as the value whatever it looks like, and ++i keeps the loop
            // from reading it again as an option.
            value = words[++i];
        } else {
            return "option " + name + " needs a value";
        }
        // Only relative paths are joined to the folder. An empty value is left empty, since
        // joining it would turn it into the folder's own path.
        if (option->IsPath && !value.empty() && value[0] != '/' && !folder.empty()) {
            value = folder + "/" + value;
        }
        args.push_back(name + "=" + value);
    }
    return args;
}

struct LineWords {
    std::string_view Keyword; // "INPUT", "EXPECT", "CASE", "OPTIONS" or empty
    std::string_view Rest;
};

// Finds a keyword in any letter case at the very start, so the caller trims first. It comes back
// in the lower-case spelling of the table, which ReadCases compares with.
LineWords Classify(std::string_view line) {
    static constexpr std::string_view Keywords[] = {"input", "expect", "case", "options"};
    for (const std::string_view k : Keywords) {
        if (line.size() < k.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < k.size(); ++i) {
            same = same && std::tolower(static_cast<unsigned char>(line[i])) == k[i];
        }
        const std::string_view after = line.substr(k.size());
        // The keyword must end here: "Expect: A=01" counts, but "Expected A=01" does not, since an
        // e follows the keyword.
        if (same && (after.empty() || after[0] == ':' || after[0] == ' ' || after[0] == '\t')) {
            return {k, TrimSpace(after.starts_with(":") ? after.substr(1) : after)};
        }
    }
    return {};
}

// Empty lines are kept, so that a line's index plus 1 is its number in the text. The views point
// into the caller's text.
std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        // CR LF is removed as one line end; counting it as two would put every later line number
        // out of step. A lone CR or LF also ends a line.
        text.remove_prefix(end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    }
    return lines;
}

} // namespace

std::variant<std::vector<TestCase>, CaseError> ReadCases(std::string_view text,
                                                         const std::string& folder) {
    const std::vector<std::string_view> lines = TextLines(text);
    // The kind of text is settled over all lines before any is read, because it decides how even
    // the first line is treated. A comment line of a program starts with ; and so never matches
    // here.
    bool caseFile = false;
    for (const std::string_view line : lines) {
        caseFile = caseFile || !Classify(TrimSpace(line)).Keyword.empty();
    }

    // options last for the whole text; inputs, name and pendingInputLine describe the case being
    // gathered and are reset by each Expect line.
    std::vector<TestCase> cases;
    std::vector<std::string> options, inputs;
    std::string name;
    int pendingInputLine = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int lineNumber = static_cast<int>(n) + 1;
        std::string_view line = TrimSpace(lines[n]);
        if (!caseFile) {
            // In a program only comments count, and prose that begins with
            // a keyword ("; Input the bytes at 9000") is left alone.
            if (!line.starts_with(";")) {
                continue;
            }
            line = TrimSpace(line.substr(1));
        } else if (line.empty() || line.starts_with("#")) {
            continue;
        }
        const LineWords l = Classify(line);
        if (l.Keyword.empty()) {
            if (caseFile) {
                return CaseError{lineNumber, Located(lineNumber, "expected Input, Expect, Case or "
                                                                 "Options, or a # comment")};
            }
            continue;
        }
        // In a program, an Input or Options comment counts only if an option follows directly;
        // otherwise it is prose.
        if (!caseFile && (l.Keyword == "input" || l.Keyword == "options") &&
            !l.Rest.starts_with("--")) {
            continue;
        }
        // Likewise "; Expect a carry" is prose, because it holds no operator. A case file has no
        // such leniency: there ParseItem refuses the words.
        if (!caseFile && l.Keyword == "expect" &&
            l.Rest.find_first_of("=<>") == std::string_view::npos) {
            continue;
        }
        // The rest of the line is the name as it stands, blanks and quotes included. It waits for
        // the next Expect line, and a second Case line before that replaces it.
        if (l.Keyword == "case") {
            name = std::string(l.Rest);
            continue;
        }
        auto words = SplitWords(l.Rest);
        if (auto* why = std::get_if<std::string>(&words)) {
            return CaseError{lineNumber, Located(lineNumber, *why)};
        }
        const auto& list = std::get<std::vector<std::string>>(words);
        if (l.Keyword == "input" || l.Keyword == "options") {
            auto args = CaseArguments(list, folder);
            if (auto* why = std::get_if<std::string>(&args)) {
                return CaseError{lineNumber, Located(lineNumber, *why)};
            }
            auto& into = l.Keyword == "input" ? inputs : options;
            for (std::string& a : std::get<std::vector<std::string>>(args)) {
                into.push_back(std::move(a));
            }
            // Only the first of several waiting Input lines is remembered, so an error about a
            // missing Expect points to where the unfinished case begins.
            if (l.Keyword == "input" && pendingInputLine == 0) {
                pendingInputLine = lineNumber;
            }
            continue;
        }
        TestCase c;
        // The case takes the name and the inputs away, so the next case starts with neither;
        // inputs are not inherited from case to case.
        c.Name = std::move(name);
        name.clear();
        c.Line = lineNumber;
        c.Arguments = std::move(inputs);
        inputs.clear();
        pendingInputLine = 0;
        for (const std::string& item : list) {
            auto e = ParseItem(item);
            if (auto* why = std::get_if<std::string>(&e)) {
                return CaseError{lineNumber, Located(lineNumber, *why)};
            }
            Expectation& got = std::get<Expectation>(e);
            // An END item also sets the case's own End, which otherwise stays ByItself; of
            // several, the last one holds.
            if (got.What == Expectation::Kind::End) {
                c.End = got.End;
            }
            c.Expected.push_back(std::move(got));
        }
        // Reached by an Expect keyword with nothing after it in a case file; such a case would
        // have nothing to compare.
        if (c.Expected.empty()) {
            return CaseError{lineNumber, Located(lineNumber, "the Expect line names nothing")};
        }
        cases.push_back(std::move(c));
    }
    if (pendingInputLine != 0) {
        return CaseError{pendingInputLine,
                         Located(pendingInputLine, "the Input line is followed by no Expect line")};
    }
    if (cases.empty()) {
        return CaseError{0, caseFile ? "no case: no Expect line"
                                     : "no case: no comment line begins with '; Expect'"};
    }
    // Options go first, so that a case's own inputs follow them as on a
    // command line; each case is read by the runner's own parser now, so
    // that a bad option is found before anything runs.
    for (TestCase& c : cases) {
        // Done after the whole text is read, so an Options line reaches the cases above it as well
        // as those below.
        c.Arguments.insert(c.Arguments.begin(), options.begin(), options.end());
        std::vector<std::string> args = c.Arguments;
        // The source operand completes the command line for the parser. It goes into the copy
        // only, so c.Arguments keeps nothing but options.
        args.insert(args.end(), {"--", "SOURCE"});
        auto parsed = ParseArguments(args);
        if (auto* usage = std::get_if<UsageError>(&parsed)) {
            std::string message = usage->Message;
            // The prefix is 15 characters long with its last blank, so "unknown option --device"
            // becomes "option --device is not supported yet". The name has already passed
            // CaseArguments, so it is an option that a case may hold.
            if (message.starts_with("unknown option ")) {
                message = "option " + message.substr(15) + " is not supported yet";
            }
            // The line given is that of the Expect, even when the bad option stands on an Input or
            // Options line.
            return CaseError{c.Line, Located(c.Line, message)};
        }
    }
    return cases;
}

std::string CaseTitle(const TestCase& c, std::size_t index) {
    std::string title = "case " + std::to_string(index + 1);
    if (!c.Name.empty()) {
        title += " (" + c.Name + ")";
    }
    return title;
}

namespace {

// True when the arguments hold the option, as NAME or NAME=VALUE.
bool NamesOption(const std::vector<std::string>& arguments, std::string_view option) {
    // The name must end where the option ends: --cpu matches --cpu and --cpu=X, but not a longer
    // name that begins the same way. The length is compared first, so the index stays inside the
    // string.
    return std::any_of(arguments.begin(), arguments.end(), [option](const std::string& a) {
        return a.starts_with(option) && (a.size() == option.size() || a[option.size()] == '=');
    });
}

} // namespace

void PutChoicesFirst(TestCase& c, const AssemblyOptions& options, ProcessorModel model) {
    std::vector<std::string> first;
    // The radix depends on this branch: it is added only along with the syntax. Extended syntax
    // with radix 10 gives --syntax=extended and --radix=10; a case that names --syntax gets
    // neither.
    if (options.Syntax == AssemblySyntax::Extended && !NamesOption(c.Arguments, "--syntax")) {
        first.emplace_back("--syntax=extended");
        if (options.Radix != 16 && !NamesOption(c.Arguments, "--radix"))
            first.push_back("--radix=" + std::to_string(options.Radix));
    }
    // --full-8085 blocks the model as --cpu does, since it too is the case's own choice of
    // processor.
    if (model != ProcessorModel::Classic && !NamesOption(c.Arguments, "--cpu") &&
        !NamesOption(c.Arguments, "--full-8085"))
        first.push_back("--cpu=" + std::string(ModelName(model)));
    // The choices are gathered apart and inserted together, which keeps their order and puts them
    // ahead of the case's own options.
    c.Arguments.insert(c.Arguments.begin(), first.begin(), first.end());
}

} // namespace pelmora::cli

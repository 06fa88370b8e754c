// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped example programs, each run through the real pelmora-run. An
// example states its input and its result in two comment lines of its header
// (the form is described in examples/README.md); the run must give every
// value it names.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

// Checks example sources by turning their header lines into runner arguments and expected values,
// running the program as a child process and comparing its JSON and port log as text. ReadHeader
// builds the arguments and, through ParseItem, the expectations; CheckRun adds the options that
// make those values visible, calls RunRunner and returns the differences as strings, so a test can
// also feed it faulty headers. Output passes through files in the fixture's scratch folder, which
// later runs in the same test overwrite. Further tests cover the text form of the examples, the
// runner's own check and the port logs.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF and other bytes as they are on disk, which the text checks depend on. A
// file that cannot be opened gives an empty string.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> ShippedExamples() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(PELMORA_EXAMPLES_DIR)) {
        if (entry.is_regular_file() && entry.path().extension() == ".asm") {
            found.push_back(entry.path());
        }
    }
    // A directory is listed in no defined order; sorting makes runs and failure output repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

// The lines of a CR LF text, without their line breaks.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only the pair counts as a break, so a lone CR or LF stays inside its line. "A\r\n\r\nB"
    // gives "A", "" and "B".
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    // Text after the last break is a line too, but a final CR LF adds no empty line.
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// Splits at any run of white space, so the two blanks in "; Input  --mem" yield no empty word. It
// also means that no item can contain a space.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Takes capital digits only, and exactly the given number of them: "5" and "0a" both fail for two
// digits. The lambda takes unsigned char because isdigit is undefined for negative values.
bool IsHex(const std::string& text, std::size_t digits) {
    return text.size() == digits && std::all_of(text.begin(), text.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'A' && c <= 'F');
           });
}

// One value that an Expect line names, as the runner's JSON would show it.
struct Expectation {
    enum class Kind { Memory, Register, Flag, Word, TStates, Port, Display } What;
    std::string Name;                // register, flag or word name; the address for Memory
    std::vector<std::string> Values; // two-digit bytes for Memory; else one value
};

// Turns one word of an Expect line into an expectation, or nothing if it fits no form. The name
// picks the kind and the value must then have that kind's exact width, so "A=5" falls through
// every branch and is refused.
std::optional<Expectation> ParseItem(const std::string& item) {
    // Tested before the general form, because display text may hold characters which that form
    // does not admit.
    if (item.rfind("DISPLAY=", 0) == 0) {
        return Expectation{Expectation::Kind::Display, "DISPLAY", {item.substr(8)}};
    }
    static const std::regex Form("([0-9A-Z]+)=([0-9A-F,]+)");
    std::smatch m;
    if (!std::regex_match(item, m, Form)) {
        return std::nullopt;
    }
    const std::string name = m[1], value = m[2];
    static const std::vector<std::string> Registers{"A", "F", "B", "C", "D", "E", "H", "L"};
    static const std::vector<std::string> Flags{"S", "Z", "AC", "P", "CY"};
    auto is = [&](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (is(Registers) && IsHex(value, 2)) {
        return Expectation{Expectation::Kind::Register, name, {value}};
    }
    if (is(Flags) && (value == "0" || value == "1")) {
        return Expectation{Expectation::Kind::Flag, name, {value}};
    }
    if ((name == "SP" || name == "PC") && IsHex(value, 4)) {
        return Expectation{Expectation::Kind::Word, name, {value}};
    }
    // The prefix test comes first, so the name has at least four characters and substr(4) cannot
    // throw. PORT81=0F is kept under the name "81", the way the port log writes it.
    if (name.rfind("PORT", 0) == 0 && IsHex(name.substr(4), 2) && IsHex(value, 2)) {
        return Expectation{Expectation::Kind::Port, name.substr(4), {value}};
    }
    if (name == "T" && value.find_first_not_of("0123456789") == std::string::npos) {
        return Expectation{Expectation::Kind::TStates, name, {value}};
    }
    if (IsHex(name, 4)) {
        Expectation bytes{Expectation::Kind::Memory, name, {}};
        std::stringstream list(value);
        for (std::string byte; std::getline(list, byte, ',');) {
            // An empty piece, as in 9000=05,,07, fails here like a digit too few.
            if (!IsHex(byte, 2)) {
                return std::nullopt;
            }
            bytes.Values.push_back(byte);
        }
        // The bytes must end within the 64 KiB address space. FFFF=01 gives FFFF + 1 = 10000 and
        // passes; FFFF=01,02 gives 10001 and is refused.
        if (bytes.Values.empty() || std::stoul(name, nullptr, 16) + bytes.Values.size() > 0x10000) {
            return std::nullopt;
        }
        return bytes;
    }
    return std::nullopt;
}

// What one source text asks for. Any entry in Problems makes CheckRun return them without starting
// the runner.
struct Header {
    std::vector<std::string> RunnerArguments; // from the Input line
    std::vector<Expectation> Expected;
    std::vector<std::string> Problems;
};

// Scans all lines of the text rather than stopping at the first instruction. Several Input or
// Expect lines add up in the order they stand.
Header ReadHeader(const std::string& text) {
    Header h;
    bool expectSeen = false;
    for (const std::string& line : Lines(text)) {
        if (line.rfind("; Input ", 0) == 0) {
            // 8 is the length of "; Input "; the Expect branch skips its 9 characters in the same
            // way.
            const std::vector<std::string> words = Words(line.substr(8));
            for (std::size_t i = 0; i < words.size(); i += 2) {
                if (words[i] == "--full-8085") { // the one option without a value
                    h.RunnerArguments.push_back(words[i]);
                    // Also right for the first word: from 0 the unsigned index wraps to its
                    // largest value, and adding two brings it to 1, the next word.
                    --i; // the loop steps over two words
                    continue;
                }
                const bool known =
                    words[i] == "--mem" || words[i] == "--port" || words[i] == "--set" ||
                    words[i] == "--interrupt" || words[i] == "--sid" || words[i] == "--syntax" ||
                    words[i] == "--device" || words[i] == "--switches" || words[i] == "--keys";
                // The second test catches an option that is the last word and so has no value; it
                // also keeps words[i + 1] below within range.
                if (!known || i + 1 == words.size()) {
                    h.Problems.push_back("the Input line takes --mem, --port, --set, "
                                         "--full-8085, --interrupt, --sid, --syntax, --device, "
                                         "--switches and --keys with their values, not '" +
                                         words[i] + "'");
                    // Gives up on this line only, since the pairing of options and values is lost;
                    // later lines are still read.
                    break;
                }
                h.RunnerArguments.push_back(words[i]);
                h.RunnerArguments.push_back(words[i + 1]);
            }
        } else if (line.rfind("; Expect ", 0) == 0) {
            expectSeen = true;
            for (const std::string& item : Words(line.substr(9))) {
                if (auto e = ParseItem(item)) {
                    h.Expected.push_back(*e);
                } else {
                    h.Problems.push_back("'" + item + "' is not an Expect item");
                }
            }
        }
    }
    // A missing Expect line and an empty one are told apart. The second message is held back when
    // other problems already explain why nothing was collected.
    if (!expectSeen) {
        h.Problems.push_back("no Expect line names a result");
    } else if (h.Expected.empty() && h.Problems.empty()) {
        h.Problems.push_back("the Expect line names nothing");
    }
    return h;
}

// Exit stays -1 when the program could not be started, and is -1 as well when a signal ended it.
struct Outcome {
    int Exit = -1;
    std::string Out, Err;
};

// Runs the program to its end and returns its exit code and both outputs. Sending the outputs to
// files means the child cannot block on a full pipe while this process waits for it.
Outcome RunRunner(const std::vector<std::string>& args, const fs::path& scratch) {
    const fs::path out = scratch / "stdout", err = scratch / "stderr";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Descriptors 1 and 2 are opened in the child, so the test's own output is left alone. O_TRUNC
    // drops what an earlier run in the same folder wrote.
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The pointers refer to the strings in args, which outlive the call. The casts are there
    // because posix_spawn takes argv as non-const pointers.
    std::vector<char*> argv{const_cast<char*>(PELMORA_RUN_PATH)};
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    // The argument list must end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    Outcome o;
    // posix_spawn returns an error number, not -1, so zero is the success case.
    if (posix_spawn(&pid, PELMORA_RUN_PATH, &files, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // Waiting comes before the files are read, so the output is complete by then.
        waitpid(pid, &status, 0);
        o.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&files);
    o.Out = Slurp(out);
    o.Err = Slurp(err);
    return o;
}

// Searches the JSON as plain text and returns the first capture group of the first match. The
// pattern must therefore contain a group, and must be narrow enough not to hit a like-named field
// earlier in the text.
std::optional<std::string> JsonField(const std::string& json, const std::string& pattern) {
    std::smatch m;
    if (std::regex_search(json, m, std::regex(pattern))) {
        return m[1].str();
    }
    return std::nullopt;
}

// Runs one example with its Input and returns every way in which the run
// differs from its Expect items; empty when it ends at a HLT as stated.
std::vector<std::string> CheckRun(const fs::path& example, const fs::path& scratch) {
    Header h = ReadHeader(Slurp(example));
    // A header that was not fully understood is not run: a result checked against half of it would
    // mean little.
    if (!h.Problems.empty()) {
        return h.Problems;
    }
    // The log is asked for in every run, whether or not a PORT item will read it.
    const fs::path portLog = scratch / "ports.csv";
    std::vector<std::string> args{"--json", "--port-log", portLog.string()};
    args.insert(args.end(), h.RunnerArguments.begin(), h.RunnerArguments.end());
    // The display option is added only when a DISPLAY item needs it.
    const bool display = std::any_of(h.Expected.begin(), h.Expected.end(), [](const auto& e) {
        return e.What == Expectation::Kind::Display;
    });
    if (display) {
        args.push_back("--display");
    }
    for (const Expectation& e : h.Expected) {
        if (e.What == Expectation::Kind::Memory) {
            // Room for four digits and the terminator. ParseItem has made sure that the last
            // address is at most FFFF.
            char last[5];
            // The range includes its last address, hence the minus one: 9000=05,07 asks for
            // "9000-9001".
            std::snprintf(last, sizeof last, "%04lX",
                          std::stoul(e.Name, nullptr, 16) + e.Values.size() - 1);
            args.insert(args.end(), {"--dump", e.Name + "-" + last});
        }
    }
    args.push_back(example.string());

    const Outcome o = RunRunner(args, scratch);
    // Anything on standard error counts as a failure, even with exit code 0.
    if (o.Exit != 0 || !o.Err.empty()) {
        return {"pelmora-run exited with " + std::to_string(o.Exit) + ": " + o.Err};
    }
    std::vector<std::string> problems;
    // Each dump also has an "end" field, holding an address. Naming the four possible endings
    // keeps the search from taking one of those.
    const auto end = JsonField(o.Out, R"re("end":"(halt|end of code|stopped|step limit)")re");
    // An absent field compares unequal to "halt" as well and is reported as "?".
    if (end != "halt") {
        problems.push_back("the run ended by " + end.value_or("?") + ", not at a HLT");
    }
    // The dumps come in the order they were asked for.
    static const std::regex DumpForm(
        R"re(\{"start":"[0-9A-F]{4}","end":"[0-9A-F]{4}","bytes":\[([^\]]*)\]\})re");
    // Advanced once for each Memory item, which pairs the first item with the first dump and so
    // on. Both loops over Expected must keep the same order for this to hold.
    std::sregex_iterator dump(o.Out.begin(), o.Out.end(), DumpForm);
    for (const Expectation& e : h.Expected) {
        std::string expected, actual;
        switch (e.What) {
        case Expectation::Kind::Memory: {
            // Rebuilds the list as it stands between the JSON brackets, quotes included, so 05,07
            // becomes "05","07" and can be compared as one string.
            for (const std::string& byte : e.Values) {
                expected += (expected.empty() ? "\"" : ",\"") + byte + "\"";
            }
            // With no dump left the iterator equals the end iterator and must not be dereferenced.
            actual = dump == std::sregex_iterator() ? "?" : (*dump++)[1].str();
            break;
        }
        case Expectation::Kind::Register:
            expected = e.Values[0];
            // [^}]* keeps the match inside the registers object; the flags below are found the
            // same way in theirs.
            actual = JsonField(o.Out, "\"registers\":\\{[^}]*\"" + e.Name + "\":\"([0-9A-F]{2})\"")
                         .value_or("?");
            break;
        case Expectation::Kind::Flag:
            expected = e.Values[0];
            actual = JsonField(o.Out, "\"flags\":\\{[^}]*\"" + e.Name + "\":([01])").value_or("?");
            break;
        case Expectation::Kind::Word:
            expected = e.Values[0];
            actual = JsonField(o.Out, "\"" + e.Name + "\":\"([0-9A-F]{4})\"").value_or("?");
            break;
        case Expectation::Kind::TStates:
            // Compared as text, so a header has to write the number without leading zeros.
            expected = e.Values[0];
            actual = JsonField(o.Out, R"("tstates":(-?[0-9]+))").value_or("?");
            break;
        case Expectation::Kind::Port: {
            // The byte that last passed through the port, OUT or IN.
            expected = e.Values[0];
            actual = "?";
            std::istringstream log(Slurp(portLog));
            for (std::string line; std::getline(log, line);) {
                std::smatch m;
                static const std::regex Row("[0-9]+,([0-9A-F]{2}),([0-9A-F]{2}),.*");
                // Every matching row overwrites the one before, which leaves the last. The column
                // titles do not fit Row and are passed over.
                if (std::regex_match(line, m, Row) && m[1] == e.Name) {
                    actual = m[2];
                }
            }
            break;
        }
        case Expectation::Kind::Display: {
            expected = e.Values[0];
            actual = JsonField(o.Out, R"re("display":"([^"]*)")re").value_or("?");
            // Blanks at the end cannot be written in an Expect item, so they are dropped here. If
            // all are blank, find_last_not_of returns npos, npos + 1 is 0 and the whole text goes.
            actual.erase(actual.find_last_not_of(' ') + 1);
            break;
        }
        }
        if (actual != expected) {
            problems.push_back(e.Name + " is " + actual + ", the header expects " + expected);
        }
    }
    return problems;
}

// Gives each test a new folder of its own, removed afterwards with everything in it.
class ExamplesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An array, not a pointer to a literal, because mkdtemp writes the chosen name over the
        // X's.
        char pattern[] = "/tmp/pelmora-examples-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Scratch = pattern;
    }
    void TearDown() override { fs::remove_all(Scratch); }

    // Binary mode keeps the CR LF given in text. The temporary stream is closed at the end of its
    // statement, so the file is complete when the path is returned.
    fs::path Write(const std::string& name, const std::string& text) {
        fs::path path = Scratch / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path Scratch;
};

// The tests below loop over this list and would pass without checking anything if the folder were
// empty.
TEST_F(ExamplesTest, FifteenOrMoreAreShipped) {
    EXPECT_GE(ShippedExamples().size(), 15u) << PELMORA_EXAMPLES_DIR;
}

TEST_F(ExamplesTest, EachIsTextAsSaveWritesItAndAssemblesUnchanged) {
    for (const fs::path& example : ShippedExamples()) {
        SCOPED_TRACE(example.filename().string());
        const std::string text = Slurp(example);
        ASSERT_FALSE(text.empty());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            // CR is accepted only right before LF, and LF only right after CR, so a lone one of
            // either fails.
            const bool lineBreak = (c == '\r' && text.compare(i, 2, "\r\n") == 0) ||
                                   (c == '\n' && i > 0 && text[i - 1] == '\r');
            ASSERT_TRUE(lineBreak || c == '\t' || (c >= 0x20 && c < 0x7F))
                << "character " << int(c) << " at " << i << ": only printable ASCII and CR LF";
        }
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

        const std::vector<std::string> lines = Lines(text);
        // The first line is the title, then the comment goes on.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0].rfind("; ", 0), 0u) << lines[0];
        EXPECT_GT(lines[0].size(), 10u);
        EXPECT_EQ(lines[1].rfind(';', 0), 0u);

        // Assemble puts a line break after every colon not already followed
        // by one, comments included: an example must not change on Assemble.
        // The extended syntax leaves the text as it is.
        const bool extended = text.find("; Input  --syntax extended") != std::string::npos;
        // For the extended syntax the loop gets an empty list and checks nothing.
        for (const std::string& line : extended ? std::vector<std::string>{} : lines) {
            const auto colon = line.find(':');
            if (colon != std::string::npos) {
                // Only blanks may follow the first colon, which rules out a second colon in the
                // line as well.
                EXPECT_EQ(line.find_first_not_of(' ', colon + 1), std::string::npos)
                    << "text after a colon: " << line;
            }
        }
    }
}

TEST_F(ExamplesTest, EachEndsAtHltWithTheResultItsHeaderStates) {
    for (const fs::path& example : ShippedExamples()) {
        SCOPED_TRACE(example.filename().string());
        // ADD_FAILURE does not end the test, so one run lists the problems of all examples.
        for (const std::string& problem : CheckRun(example, Scratch)) {
            ADD_FAILURE() << problem;
        }
    }
}

// The runner's own check reads the same header lines and agrees.
TEST_F(ExamplesTest, EachPassesTheRunnersCheckOfItsHeader) {
    for (const fs::path& example : ShippedExamples()) {
        SCOPED_TRACE(example.filename().string());
        const Outcome o = RunRunner({"--check", example.string()}, Scratch);
        EXPECT_EQ(o.Exit, 0) << o.Out << o.Err;
        // The exact text also fixes the number of cases: the header of a shipped example counts as
        // one.
        EXPECT_EQ(o.Out, "case 1: PASS\n1 of 1 cases passed\n");
    }
}

// The kit programs' port logs: every byte each writes (>) and reads (<),
// with the chip it reaches, as the lab's LEDs, lamps, digits and DAC show
// them one after the other.
TEST_F(ExamplesTest, EachKitProgramsPortLogIsWhatItsHeaderDescribes) {
    // Eighteen reads of port C1 that give 80; the row for this program adds the next one, which
    // gives 00.
    const std::string hold26 = [] {
        std::string reads;
        for (int i = 0; i < 18; ++i) {
            reads += " <C1=80";
        }
        return reads;
    }();
    // Device must match in every row of the file's log, and Log is the complete sequence, so an
    // extra or missing access fails as well.
    const struct {
        const char* File;
        const char* Device;
        std::string Log;
    } rows[] = {
        {"23-leds-count.asm", "8255 PPI",
         ">83=80 >81=00 >81=01 >81=02 >81=03 >81=04 >81=05 >81=06 >81=07 >81=08 >81=09 >81=0A "
         ">81=0B >81=0C >81=0D >81=0E >81=0F"},
        {"24-switches-to-leds.asm", "8255 PPI", ">83=90 <80=A5 >81=A5"},
        {"25-traffic-light.asm", "8255 PPI",
         ">83=80 >80=0C >80=0A >80=21 >80=11 >80=0C >80=0A >80=21 >80=11 >80=09"},
        // The clear keeps the display unavailable for 16 x 31 T-states.
        {"26-help-display.asm", "8279 keyboard/display",
         ">C1=00 >C1=D1" + hold26 + " <C1=00 >C1=90 >C0=76 >C0=79 >C0=38 >C0=73"},
        {"27-read-key.asm", "8279 keyboard/display", ">C1=00 >C1=90 <C1=01 >C1=40 <C0=05 >C0=6D"},
        {"28-dac-square.asm", "8255 PPI",
         ">83=80 >80=FF >80=00 >80=FF >80=00 >80=FF >80=00 >80=FF >80=00"},
        {"29-dac-staircase.asm", "8255 PPI",
         ">83=80 >80=00 >80=33 >80=66 >80=99 >80=CC >80=FF >80=00 >80=33 >80=66 >80=99 >80=CC "
         ">80=FF"},
        {"30-timer-square-wave.asm", "8253 timer", ">87=36 >84=E8 >84=03"},
        {"31-stepper-motor.asm", "8255 PPI",
         ">83=80 >80=88 >80=44 >80=22 >80=11 >80=88 >80=44 >80=22 >80=11 >80=88 >80=44 >80=22 "
         ">80=11"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.File);
        const fs::path example = fs::path(PELMORA_EXAMPLES_DIR) / row.File;
        const Header h = ReadHeader(Slurp(example));
        const fs::path log = Scratch / "log.csv";
        std::vector<std::string> args{"--port-log", log.string()};
        // The header's own options, such as a device or switch setting, are needed to get the same
        // accesses as in a normal run.
        args.insert(args.end(), h.RunnerArguments.begin(), h.RunnerArguments.end());
        args.push_back(example.string());
        const Outcome o = RunRunner(args, Scratch);
        ASSERT_EQ(o.Exit, 0) << o.Err;
        std::istringstream lines(Slurp(log));
        std::string line, shown;
        // The first line holds the column titles. It is read here so that the loop sees only data
        // rows.
        std::getline(lines, line);
        EXPECT_EQ(line, "tstates,port,value,device,access");
        static const std::regex Row("([0-9]+),([0-9A-F]{2}),([0-9A-F]{2}),([^,]*),(IN|OUT)");
        // Below any T-state count, so a first access at 0 would pass too.
        std::int64_t last = -1;
        while (std::getline(lines, line)) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(line, m, Row)) << line;
            EXPECT_EQ(m[4], row.Device);
            EXPECT_GT(std::stoll(m[1]), last); // in the order they ran
            last = std::stoll(m[1]);
            // A row "20,83,80,8255 PPI,OUT" becomes ">83=80"; IN gives "<" in its place.
            shown += (shown.empty() ? "" : " ") + std::string(m[5] == "IN" ? "<" : ">") +
                     m[2].str() + "=" + m[3].str();
        }
        EXPECT_EQ(shown, row.Log);
    }
}

TEST_F(ExamplesTest, AWrongMissingOrUnreadableExpectationIsReported) {
    // The %s is a marker that withExpect replaces, not a printf format. Address 9001 is preset to
    // 07, so an item for 9000 and 9001 covers a stored byte and a preset one.
    const std::string program = "; Store 05 at 9000\r\n;\r\n"
                                "; Input  --mem 9001=07\r\n"
                                "%s"
                                "        MVI A,05\r\n        STA 9000\r\n        HLT\r\n";
    auto withExpect = [&](const std::string& lines) {
        std::string text = program;
        return text.replace(text.find("%s"), 2, lines);
    };
    struct Case {
        const char* Expect;
        const char* Problem; // the start of the one problem reported
    };
    // The first case passes. MVI, STA and HLT take 7 + 13 + 5 = 25 T-states, and the 2 + 3 bytes
    // before HLT put it at 8005 for a start at 8000. The others each contain one fault.
    const Case cases[] = {
        {"; Expect 9000=05,07 A=05 Z=0 SP=FFF0 PC=8005 T=25\r\n", nullptr},
        {"; Expect 9000=06\r\n", "9000 is \"05\", the header expects \"06\""},
        {"; Expect A=05 CY=1\r\n", "CY is 0, the header expects 1"},
        {"; Expect T=24\r\n", "T is 25, the header expects 24"},
        {"", "no Expect line names a result"},
        {"; Expect A=5\r\n", "'A=5' is not an Expect item"},
        {"; Expect FFFF=01,02\r\n", "'FFFF=01,02' is not an Expect item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expect);
        const std::vector<std::string> problems =
            CheckRun(Write("case.asm", withExpect(c.Expect)), Scratch);
        if (c.Problem == nullptr) {
            // The streamed message is evaluated only on failure, so front() is not called on an
            // empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems.front(), c.Problem);
        }
    }

    // A program that runs off its end instead of halting.
    const fs::path noHalt = Write(
        "nohalt.asm", "; Store 05 at 9000\r\n;\r\n; Expect 9000=05\r\nMVI A,05\r\nSTA 9000\r\n");
    const std::vector<std::string> problems = CheckRun(noHalt, Scratch);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems.front(), "the run ended by end of code, not at a HLT");
}

} // namespace

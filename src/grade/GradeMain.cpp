// SPDX-License-Identifier: GPL-3.0-or-later
#include "grade/GradeMain.h"

#include "cli/Cases.h"
#include "cli/ShownText.h"
#include "files/FileRead.h"
#include "grade/Grader.h"
#include "grade/OutputFolder.h"
#include "grade/Report.h"
#include "grade/Submissions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

// Takes the grader from its arguments to its exit status. GradeMain parses the options, reads the
// cases and checks that FOLDER is a folder, then opens the output folder before it lists and
// checks submissions, so an unusable output folder is reported before the long part begins.
// GradeAll does the checking and reports back through ShowProgress. The finished grades then
// become two files in the output folder and a summary on out. Progress and errors go to err, which
// keeps the summary apart from them. The environ declared here is handed to xdg-open when the
// report is opened.
extern char** environ;

namespace pelmora::grade {

// The defaults in this text are typed by hand: 10000000 steps and 10 seconds must stay equal to
// the initial values in GradeOptions.
const char* const GradeHelpText =
    R"(Usage: pelmora-grade [options] CASES FOLDER

Checks every 8085 program of a class against the cases of CASES, as
pelmora-run --check does with --cases CASES, and writes grades.csv and
report.html into OUTDIR.

CASES is a case file or a program whose comment lines hold the cases (see
pelmora-run --help). FOLDER holds the programs: each *.asm, *.txt or *.8085
file is one student's (named after the file), and each subfolder is one
student's, with the programs in it. A submission that is a symbolic link,
no regular file, empty, binary, over 4 MiB, unreadable or that does not
assemble gets its row with the reason; an endless loop is stopped at the
step or time limit and fails its case.

Options:
  -o, --output OUTDIR   write into OUTDIR (made when missing; default:
                        FOLDER's name with -grades, beside it)
  --open                open report.html with xdg-open when written
  --jobs N              check N programs at a time (default: one per core)
  --max-steps N         run each case at most N instructions unless the case
                        sets --max-steps itself (default 10000000)
  --time-limit SECONDS  stop a run after SECONDS (decimal; default 10)
  --help                show this help and exit
  --version             show the version and exit

Progress goes to standard error: a bar on a terminal, else a line per
submission. The summary table goes to standard output.

Exit status:
  0  every submission was checked and the report written (whatever the
     grades)
  2  usage error, CASES that cannot be read or holds an error, FOLDER that
     cannot be listed, or OUTDIR that cannot be written
)";

namespace {

constexpr const char* Program = "pelmora-grade";

// The values before any option is read. An empty Output makes GradeMain ask DefaultOutput for a
// name, and Jobs at 0 lets GradeAll pick the number of threads.
struct GradeOptions {
    std::string Cases, Folder, Output;
    bool Open = false, Help = false, Version = false;
    unsigned Jobs = 0;
    std::int64_t MaxSteps = 10000000;
    double TimeLimit = 10;
};

// Reads the whole text as a decimal count of at least 1. from_chars skips no spaces and takes no
// plus sign, the test on ptr refuses a tail as in "12x", and a number too large for 64 bits comes
// back as an error in ec. "0" fails on n < 1.
std::optional<std::int64_t> Count(std::string_view text) {
    std::int64_t n = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || n < 1) {
        return std::nullopt;
    }
    return n;
}

// The options, or the usage error.
std::variant<GradeOptions, std::string> Parse(const std::vector<std::string>& args) {
    GradeOptions o;
    std::vector<std::string> names;
    bool ended = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // A lone "-" is shorter than two characters and so counts as a name, as does whatever
        // follows "--", even when it starts with a dash.
        if (ended || arg.size() < 2 || arg[0] != '-') {
            names.push_back(arg);
            continue;
        }
        if (arg == "--") {
            ended = true;
            continue;
        }
        std::optional<std::string> value;
        // Splits long options at the first "=": "--jobs=4" becomes "--jobs" with the value "4".
        // "-o=x" is left whole and ends as an unknown option. "--output=" yields a value that is
        // present but empty, so the next argument is not taken in its place.
        if (const auto eq = arg.find('='); eq != std::string::npos && arg.starts_with("--")) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        if (arg == "--open" || arg == "--help" || arg == "--version") {
            if (value) {
                return "option " + arg + " takes no value";
            }
            (arg == "--open" ? o.Open : arg == "--help" ? o.Help : o.Version) = true;
            continue;
        }
        if (arg != "-o" && arg != "--output" && arg != "--jobs" && arg != "--max-steps" &&
            arg != "--time-limit") {
            return "unknown option " + arg;
        }
        if (!value) {
            if (i + 1 == args.size()) {
                return "option " + arg + " needs a value";
            }
            // Moving i past the value keeps the loop from reading it again as a name or an option.
            // The value is taken as it stands, even with a leading dash.
            value = args[++i];
        }
        if (arg == "-o" || arg == "--output") {
            if (value->empty()) {
                return "option " + arg + " needs a folder name";
            }
            o.Output = *value;
        } else if (arg == "--jobs") {
            const auto n = Count(*value);
            // The upper bound also makes the cast to unsigned below lossless.
            if (!n || *n > 1024) {
                return "invalid --jobs '" + *value + "': expected a number from 1 to 1024";
            }
            o.Jobs = static_cast<unsigned>(*n);
        } else if (arg == "--max-steps") {
            const auto n = Count(*value);
            if (!n) {
                return "invalid --max-steps '" + *value +
                       "': expected a decimal count of 1 or more";
            }
            o.MaxSteps = *n;
        } else {
            char* end = nullptr;
            const double seconds = std::strtod(value->c_str(), &end);
            // strtod reports where it stopped, so a tail as in "5s" is refused. An empty value
            // would pass that test, since its end is also its start, and is tested by itself.
            // strtod also accepts "nan", which both range comparisons would let through; isfinite
            // stops it.
            if (value->empty() || end != value->c_str() + value->size() ||
                !std::isfinite(seconds) || seconds <= 0 || seconds > 86400) {
                return "invalid --time-limit '" + *value +
                       "': expected seconds above 0, at most 86400";
            }
            o.TimeLimit = seconds;
        }
    }
    // Comes before the names are counted so that --help works without CASES and FOLDER. The loop
    // has already finished, so a bad option beside --help is still a usage error.
    if (o.Help || o.Version) {
        return o;
    }
    if (names.size() != 2) {
        return names.size() < 2 ? std::string("expected CASES and FOLDER")
                                : "more than two names given ('" + names[2] + "')";
    }
    o.Cases = names[0];
    o.Folder = names[1];
    return o;
}

// Appends -grades to the folder's resolved path: "." inside /srv/lab gives /srv/lab-grades, and a
// link gives a name beside the folder it points to. When the path cannot be resolved, the name is
// only tidied as text.
std::string DefaultOutput(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::canonical(folder, ec);
    if (ec) {
        path = std::filesystem::path(folder).lexically_normal();
    }
    std::string text = path.string();
    // lexically_normal keeps a trailing slash. Left in place it would turn "lab/" into
    // "lab/-grades", a name inside the folder and not beside it. The size test keeps a lone "/"
    // from becoming empty.
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text + "-grades";
}

// Here count is the number of submissions and total the number of cases. The carriage return
// redraws the bar over the last one, and the newline comes with the last submission so that later
// output starts on its own line. The flush is needed because an unfinished bar has no newline.
void ShowProgress(std::FILE* err, bool terminal, std::size_t done, std::size_t count,
                  const Grade& g, std::size_t total) {
    if (terminal) {
        constexpr std::size_t barWidth = 30;
        // Multiplies before dividing, as done / count in whole numbers would stay 0 until the end:
        // 7 of 20 gives 210 / 20 = 10 marks. The test for 0 avoids a division by zero.
        const std::size_t filled = count == 0 ? barWidth : done * barWidth / count;
        std::fprintf(err, "\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                     std::string(barWidth - filled, ' ').c_str(), done, count);
        if (done == count) {
            std::fputc('\n', err);
        }
    } else {
        std::fprintf(err, "%zu/%zu %s: %zu of %zu passed\n", done, count,
                     cli::TerminalText(g.From.File).c_str(), g.Passed, total);
    }
    std::fflush(err);
}

// Returns the exit status for errors, so a caller can print and leave in one statement.
int Fail(std::FILE* err, const std::string& message) {
    std::fprintf(err, "%s: %s\n", Program, cli::TerminalText(message).c_str());
    return 2;
}

} // namespace

int GradeMain(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    auto parsed = Parse(args);
    if (auto* usage = std::get_if<std::string>(&parsed)) {
        // The status from Fail is not returned here because the hint must follow the message.
        Fail(err, *usage);
        std::fprintf(err, "Try '%s --help' for more information.\n", Program);
        return 2;
    }
    const GradeOptions& o = std::get<GradeOptions>(parsed);
    if (o.Help) {
        std::fputs(GradeHelpText, out);
        return 0;
    }
    if (o.Version) {
        std::fprintf(out, "%s %s\n", Program, PELMORA_VERSION);
        return 0;
    }

    FileContents casesFile = ReadWholeFile(o.Cases);
    if (casesFile.Error != ReadError::None) {
        const std::string refusal = ReadErrorMessage(o.Cases, casesFile);
        // An empty message from ReadErrorMessage means it has no wording for this error, so the
        // reason kept with the contents is shown.
        return Fail(err,
                    refusal.empty() ? "cannot read " + o.Cases + ": " + casesFile.Reason : refusal);
    }
    // A bare name such as "cases.txt" has an empty parent path, which is passed on as ".";
    // "lab/cases.txt" passes "lab".
    const std::filesystem::path casesFolder = std::filesystem::path(o.Cases).parent_path();
    auto read = cli::ReadCases(casesFile.Bytes, casesFolder.empty() ? "." : casesFolder.string());
    if (auto* bad = std::get_if<cli::CaseError>(&read)) {
        return Fail(err, o.Cases + ": " + bad->Message);
    }
    // Refers into read, so read must live until the grades and the report are done.
    const auto& cases = std::get<std::vector<cli::TestCase>>(read);

    struct stat folderInfo {};
    // stat follows links, so FOLDER may be a link to a folder. Testing it before the output folder
    // is opened keeps a mistyped FOLDER from leaving a new, empty -grades folder behind.
    if (::stat(o.Folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)) {
        return Fail(err, "cannot list " + o.Folder + ": it is not a folder");
    }
    OutputFolder output;
    const std::string outPath = o.Output.empty() ? DefaultOutput(o.Folder) : o.Output;
    if (const std::string why = output.Open(outPath); !why.empty()) {
        return Fail(err, "cannot write into " + outPath + ": " + why);
    }
    std::string listError;
    // An error in listing arrives through listError, which has to be tested before the list is
    // used.
    std::vector<Submission> submissions = FindSubmissions(o.Folder, outPath, listError);
    if (!listError.empty()) {
        return Fail(err, "cannot list " + o.Folder + ": " + listError);
    }

    GradeSettings settings;
    settings.Jobs = o.Jobs;
    settings.Limits.MaxSteps = o.MaxSteps;
    // Rounds up to whole milliseconds so that a tiny limit does not become 0: 0.0004 seconds is
    // 0.4 ms and becomes 1 ms. The largest limit accepted, 86400 seconds, is 86400000 ms and fits
    // easily.
    settings.Limits.Time =
        std::chrono::milliseconds(static_cast<std::int64_t>(std::ceil(o.TimeLimit * 1000)));
    const bool terminal = ::isatty(::fileno(err)) != 0;
    // Taken before the list is moved into GradeAll, since the callback needs the number
    // afterwards.
    const std::size_t count = submissions.size();
    const std::vector<Grade> grades =
        GradeAll(std::move(submissions), cases, settings, [&](std::size_t done, const Grade& g) {
            ShowProgress(err, terminal, done, count, g, cases.size());
        });

    const std::string title =
        "Grades: " + std::filesystem::path(o.Folder).lexically_normal().filename().string();
    // Both texts are built before the first write. They are written in this order, so when
    // report.html fails, the new grades.csv is already in place.
    for (const auto& [name, text] :
         {std::pair<const char*, std::string>{"grades.csv", GradesCsv(grades, cases.size())},
          {"report.html", ReportHtml(grades, cases, title)}}) {
        if (const std::string why = output.Write(name, text); !why.empty()) {
            return Fail(err, "cannot write " + outPath + "/" + name + ": " + why);
        }
    }
    std::fputs(SummaryText(grades, cases.size()).c_str(), out);
    std::fprintf(out, "Wrote %s/grades.csv and %s/report.html\n",
                 cli::TerminalText(outPath).c_str(), cli::TerminalText(outPath).c_str());
    if (o.Open) {
        // The report is written by now, so a viewer that cannot be started costs a message and
        // leaves the exit status alone. The child is not waited for. The casts are there because
        // argv wants pointers to non-const characters.
        const std::string report = outPath + "/report.html";
        std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(report.c_str()),
                                nullptr};
        pid_t pid = 0;
        if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
            std::fprintf(err, "%s: cannot start xdg-open to open the report\n", Program);
        }
    }
    // Output may still sit in the buffer, so an error such as a full disk can first show at the
    // flush. ferror catches one from an earlier write.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(err, "%s: cannot write the output\n", Program);
        return 2;
    }
    return 0;
}

} // namespace pelmora::grade

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CheckCommand.h"

#include "cli/CaseCheck.h"
#include "cli/Cases.h"
#include "cli/Runner.h"
#include "cli/ShownText.h"
#include "files/FileRead.h"

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace pelmora::cli {

namespace {

// Carries a check through from reading the files to the exit status. CheckMain loads the program
// and its cases, completes and parses every case's options, runs the cases in order and prints the
// results as text or as one JSON object. A case that fails is recorded and the rest still run, but
// unreadable input, a bad option or an error from CheckCase ends the work at once. Messages about
// such errors go to err and results to out.
constexpr const char* Program = "pelmora-run";

// Gives the file's bytes, or prints the reason and gives nothing, so a caller only has to choose
// the exit status.
std::optional<std::string> ReadOrSay(const std::string& path, std::FILE* err) {
    FileContents file = ReadWholeFile(path);
    if (file.Error == ReadError::None) {
        // The member is moved explicitly; returning it by name would copy the whole file's bytes.
        return std::move(file.Bytes);
    }
    const std::string name = TerminalText(path);
    std::string refusal = ReadErrorMessage(name, file);
    // An empty refusal means that ReadErrorMessage has no wording for this error, and the general
    // one with the reason is used.
    if (refusal.empty()) {
        refusal = "cannot read " + name + ": " + file.Reason;
    }
    std::fprintf(err, "%s: %s\n", Program, refusal.c_str());
    return std::nullopt;
}

std::string FolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent. With "." instead, CaseArguments still joins relative
    // paths, as ./data.bin; an empty folder would make it skip the joining.
    return parent.empty() ? std::string(".") : parent.string();
}

std::string CaseJson(const TestCase& c, std::size_t index, const CaseResult& r) {
    // Indexed by the value of Outcome, so the order must follow CaseResult::Status: Pass, Fail,
    // Error.
    static constexpr const char* Results[] = {"pass", "fail", "error"};
    std::string j = "{\"case\":" + std::to_string(index + 1) + ",\"name\":" + JsonString(c.Name) +
                    ",\"line\":" + std::to_string(c.Line) + ",\"result\":\"" +
                    Results[static_cast<int>(r.Outcome)] + "\"";
    if (r.Outcome == CaseResult::Status::Error) {
        j += ",\"error\":" + JsonString(r.Error);
    } else {
        j += ",\"end\":" + JsonString(r.End) + ",\"tstates\":" + std::to_string(r.TStates) +
             ",\"instructions\":" + std::to_string(r.Steps);
    }
    // The key is written for every case, with null when there is no difference, so a reader can
    // rely on it.
    j += ",\"difference\":";
    if (r.First) {
        j += "{\"item\":" + JsonString(r.First->Item) +
             ",\"actual\":" + JsonString(r.First->Actual) +
             ",\"expected\":" + JsonString(r.First->Expected) +
             ",\"text\":" + JsonString(r.First->Text) + "}";
    } else {
        j += "null";
    }
    return j + "}";
}

} // namespace

int CheckMain(const RunnerOptions& o, std::FILE* out, std::FILE* err) {
    const std::optional<std::string> source = ReadOrSay(o.Source, err);
    if (!source) {
        return ExitUsage;
    }
    // Without a case file the program is its own source of cases, and its bytes are reused without
    // a second read. The path also picks the folder from which relative load paths are resolved:
    // the case file's, when there is one.
    const std::string casesPath = o.Cases.empty() ? o.Source : o.Cases;
    std::optional<std::string> casesText = o.Cases.empty() ? source : ReadOrSay(o.Cases, err);
    if (!casesText) {
        return ExitUsage;
    }
    auto read = ReadCases(*casesText, FolderOf(casesPath));
    if (auto* bad = std::get_if<CaseError>(&read)) {
        std::fprintf(err, "%s: %s: %s\n", Program, TerminalText(casesPath).c_str(),
                     TerminalText(bad->Message).c_str());
        return ExitUsage;
    }
    std::vector<TestCase> cases = std::move(std::get<std::vector<TestCase>>(read));
    // The command line's options come first, as they would in one run.
    for (TestCase& c : cases) {
        // The final order is the command line's base options, then the Options lines, then the
        // case's inputs.
        c.Arguments.insert(c.Arguments.begin(), o.CaseBase.begin(), o.CaseBase.end());
        std::vector<std::string> args = c.Arguments;
        args.insert(args.end(), {"--", o.Source});
        // ReadCases parsed each case by itself; the options are parsed again because the base
        // options have now joined them. This loop finishes before the first run, so a bad option
        // in the last case stops the check before anything runs.
        auto parsed = ParseArguments(args);
        if (auto* usage = std::get_if<UsageError>(&parsed)) {
            std::fprintf(err, "%s: %s: line %d: %s\n", Program, TerminalText(casesPath).c_str(),
                         c.Line, TerminalText(usage->Message).c_str());
            return ExitUsage;
        }
    }

    std::vector<CaseResult> results;
    for (const TestCase& c : cases) {
        // The empty limits set neither a step limit nor a time limit, so a run is bounded by the
        // case's --max-steps or the runner's default.
        CaseResult r = CheckCase(*source, c, {});
        if (r.Outcome == CaseResult::Status::Error) {
            // Either kind of error returns from here, and the results gathered so far are not
            // printed. A line above 0 marks an assembly error, which has its own exit status.
            if (r.AssemblyLine > 0) {
                std::fprintf(err, "%s:%d: %s\n", TerminalText(o.Source).c_str(), r.AssemblyLine,
                             TerminalText(r.Error).c_str());
                // A script reading the JSON learns why no case ran.
                if (o.Json) {
                    std::fprintf(out,
                                 "{\"file\":%s,\"error\":{\"line\":%d,\"message\":%s},"
                                 "\"cases\":[],\"passed\":0,\"total\":%zu}\n",
                                 JsonString(o.Source).c_str(), r.AssemblyLine,
                                 JsonString(r.Error).c_str(), cases.size());
                }
                return ExitAssemblyError;
            }
            // Each earlier case has added one result, so results.size() is the index of the case
            // in hand.
            std::fprintf(err, "%s: %s: %s\n", Program, CaseTitle(c, results.size()).c_str(),
                         TerminalText(r.Error).c_str());
            return ExitUsage;
        }
        results.push_back(std::move(r));
    }

    std::size_t passed = 0;
    for (const CaseResult& r : results) {
        passed += r.Outcome == CaseResult::Status::Pass ? 1 : 0;
    }
    if (o.Json) {
        std::string j = "{\"file\":" + JsonString(o.Source) + ",\"cases\":[";
        for (std::size_t i = 0; i < results.size(); ++i) {
            // cases[i] belongs to results[i] because the loop above adds exactly one result per
            // case, in order.
            j += (i > 0 ? "," : "") + CaseJson(cases[i], i, results[i]);
        }
        j += "],\"passed\":" + std::to_string(passed) +
             ",\"total\":" + std::to_string(results.size()) + "}";
        std::fprintf(out, "%s\n", j.c_str());
    } else {
        for (std::size_t i = 0; i < results.size(); ++i) {
            const CaseResult& r = results[i];
            const std::string title = TerminalText(CaseTitle(cases[i], i));
            // First decides the word printed, while the count of passes goes by Outcome; the two
            // agree only as long as every Fail carries a First.
            if (r.First) {
                std::fprintf(out, "%s: FAIL: %s\n", title.c_str(), r.First->Text.c_str());
            } else {
                std::fprintf(out, "%s: PASS\n", title.c_str());
            }
        }
        std::fprintf(out, "%zu of %zu cases passed\n", passed, results.size());
    }
    // ReadCases refuses a text without cases, so an empty list cannot pass as 0 of 0.
    return passed == results.size() ? ExitEnded : ExitCheckFailed;
}

} // namespace pelmora::cli

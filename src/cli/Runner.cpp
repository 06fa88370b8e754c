// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Runner.h"

#include "assembler/AssembledProgram.h"
#include "assembler/AssemblyText.h"
#include "assembler/Listing.h"
#include "cli/CaseCheck.h"
#include "cli/CheckCommand.h"
#include "cli/PortLog.h"
#include "cli/RunSetup.h"
#include "cli/ShownText.h"
#include "control/Breakpoints.h"
#include "control/BusCycles.h"
#include "control/ExecutionControl.h"
#include "control/FlagExplanation.h"
#include "control/History.h"
#include "control/InterruptInputs.h"
#include "control/StackNotes.h"
#include "datafiles/core/DataFile.h"
#include "datafiles/core/IntelHex.h"
#include "editor/core/SourceText.h"
#include "files/FileRead.h"
#include "files/FileWrite.h"
#include "timing/core/DiagramSvg.h"
#include "timing/core/WaveformText.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>

namespace pelmora::cli {

namespace {

constexpr const char* Program = "pelmora-run";

std::string Hex(unsigned value, int width) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%0*X", width, value);
    return buf;
}

// What the window would show once the run is over, before any Reset: the
// processor as a whole, so that a field added to it is printed from here.
using FinalState = ProcessorState;

FinalState Capture(const MachineState& m) {
    return m.Processor();
}

// The runner as a host of the Run loop: no events to process, no window.
// Without --trace the run is the window's fast path, bursts of a million
// instructions between two polls that do nothing.
class RunnerHost {
public:
    RunnerHost(Simulator& sim, const SourceLines& lines, std::FILE* trace,
               InterruptSchedule& interrupts, bool onePerPoll = false)
        : Sim(sim), Lines(lines), TraceOut(trace), Interrupts(interrupts),
          PollLimit(onePerPoll ? 1 : std::int64_t{1} << 20) {}

    // A poll is where the inputs of --interrupt come in, as the window's
    // buttons do during its polls.
    std::int64_t PollEvents() {
        Done += Asked;
        Asked = Interrupts.RaiseDue(Sim.Machine, Done, PollLimit);
        return Asked;
    }
    void DisplayRegs() {}
    // The run's one refresh: the state the window shows before any Reset.
    void RefreshRAMDisplay() { Last = Capture(Sim.Machine); }
    void ShowTimingReport(const TimingReport& report) { Shown = report; }
    void ClearSelection() {}
    void EnterPhase(RunPhase) {}
    // --clock: the wall clock, and a plain sleep (nothing to hand on).
    static std::int64_t NowNs() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    static void WaitFor(std::int64_t ns) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
    }

    // The run asked for: with the trace, each instruction's address and line first.
    RunRequest Request(std::int64_t stepLimit) {
        RunRequest request{.StepLimit = stepLimit};
        if (TraceOut != nullptr) {
            request.Trace = &RunnerHost::TraceLine;
            request.TraceContext = this;
        }
        return request;
    }

    const std::optional<TimingReport>& Report() const { return Shown; }
    const FinalState& Final() const { return Last; }

private:
    static void TraceLine(void* context, std::uint16_t pc) {
        auto& self = *static_cast<RunnerHost*>(context);
        const int line = self.Lines.FileLine(self.Sim.Assembler.LineMap[pc]);
        const std::string_view text = self.Lines.Text(line);
        std::fprintf(self.TraceOut, "%04X %d:%s%.*s\n", pc, line, text.empty() ? "" : " ",
                     static_cast<int>(text.size()), text.data());
    }

    Simulator& Sim;
    const SourceLines& Lines;
    std::FILE* TraceOut;
    InterruptSchedule& Interrupts;
    std::int64_t PollLimit;
    std::int64_t Done = 0;  // instructions before the poll that asked for Asked
    std::int64_t Asked = 1; // the loop polls first after one instruction
    std::optional<TimingReport> Shown;
    FinalState Last{};
};

// --explain: the machine as it was at the last two polls of the run (the
// last may come after the last instruction), so that the state before the
// last instruction is found by executing the few since then again.
class LastStepWatch {
public:
    explicit LastStepWatch(const MachineState& start)
        : Latest(std::make_unique<MachineState>(start)),
          Previous(std::make_unique<MachineState>(start)) {}

    void BeforePoll(const MachineState&, std::int64_t) {}
    // After the poll, with the inputs it raised (--interrupt) in the copy.
    void AfterPoll(const MachineState& m, std::int64_t steps) {
        std::swap(Latest, Previous);
        PreviousSteps = LatestSteps;
        *Latest = m;
        LatestSteps = steps;
    }
    void RunEnded(const MachineState&, std::int64_t) {}

    // The line for the last of the run's steps instructions; none when none ran.
    std::optional<std::string> Explain(std::int64_t steps) const {
        if (steps <= 0) {
            return std::nullopt;
        }
        const bool latest = LatestSteps < steps;
        auto before = std::make_unique<MachineState>(latest ? *Latest : *Previous);
        ExecuteSteps(*before, steps - 1 - (latest ? LatestSteps : PreviousSteps));
        return ExplainInstruction(*before).Line();
    }

private:
    std::unique_ptr<MachineState> Latest, Previous;
    std::int64_t LatestSteps = 0, PreviousSteps = 0;
};

// --cycles and --stack: the host polls after every instruction, so each
// poll sees the machine after one step; the state after the poll (with the
// inputs it raised) is the one the next step starts from.
class CycleWatch {
public:
    struct Outputs {
        std::FILE* Text = nullptr; // --cycles lines
        bool Json = false;         // --cycles as the JSON array
        StackNotes* Notes = nullptr;
    };
    CycleWatch(const MachineState& start, Outputs outputs, const Simulator& sim,
               const SourceLines& lines)
        : Before(std::make_unique<MachineState>(start)), Out(outputs), Sim(sim), Lines(lines) {}

    void BeforePoll(const MachineState& m, std::int64_t steps) { Record(m, steps); }
    void AfterPoll(const MachineState& m, std::int64_t) { *Before = m; }
    void RunEnded(const MachineState& m, std::int64_t steps) { Record(m, steps); }

    // The JSON array, when no text stream was given.
    std::string JsonArray() const { return Json + "]"; }
    // The last step seen; empty before the first.
    const std::optional<ExecutedCycles>& LastStep() const { return Last; }

private:
    void Record(const MachineState& m, std::int64_t steps) {
        if (steps <= Seen)
            return;
        Seen = steps;
        const ExecutedCycles& c = Last.emplace(CyclesOfStep(*Before, m));
        if (Out.Notes != nullptr) {
            Out.Notes->Record(*Before, m, c, Lines.FileLine(Sim.Assembler.LineMap[c.Address]));
        }
        if (Out.Text != nullptr) {
            std::fprintf(Out.Text, "%04X  %-10s %s\n", c.Address, c.Text.c_str(),
                         FormatCycles(c).c_str());
        }
        if (!Out.Json) {
            return;
        }
        Json += Json.size() > 1 ? "," : "";
        Json += "{\"address\":\"" + Hex(c.Address, 4) + "\",\"instruction\":" + JsonString(c.Text) +
                ",\"tstates\":" + std::to_string(c.TStates());
        if (c.Conditional)
            Json += std::string(",\"taken\":") + (c.Taken ? "true" : "false");
        Json += ",\"cycles\":[";
        for (std::size_t i = 0; i < c.Cycles.size(); ++i) {
            const BusCycle& b = c.Cycles[i];
            Json += i > 0 ? "," : "";
            Json += std::string("{\"cycle\":\"") + CycleLabel(b.Kind) +
                    "\",\"tstates\":" + std::to_string(b.TStates);
            if (b.HasAddress)
                Json += ",\"address\":\"" + Hex(b.Address, 4) + "\"";
            if (b.HasData)
                Json += ",\"data\":\"" + Hex(b.Data, 2) + "\"";
            Json += "}";
        }
        Json += "]}";
    }

    std::unique_ptr<MachineState> Before;
    Outputs Out;
    const Simulator& Sim;
    const SourceLines& Lines;
    std::int64_t Seen = 0;
    std::string Json = "[";
    std::optional<ExecutedCycles> Last;
};

// --timing-svg: the diagram of the run's last instruction, written whole or
// not at all.
bool WriteTimingSvg(const std::string& path, const std::optional<ExecutedCycles>& last,
                    std::FILE* err) {
    if (!last) {
        std::fprintf(err, "%s: no instruction was executed: %s not written\n", Program,
                     TerminalText(path).c_str());
        return false;
    }
    const Waveform wave = WaveformOf(*last);
    const std::string svg = DiagramSvg(LayOutDiagram(wave), LightInks(),
                                       "Timing diagram of " + wave.Text, DescribeWaveform(wave));
    if (const std::string fault = WriteFileAtomically(path, svg); !fault.empty()) {
        std::fprintf(err, "%s: cannot write %s: %s\n", Program, TerminalText(path).c_str(),
                     TerminalText(fault).c_str());
        return false;
    }
    return true;
}

// --explain's line: asked for or not, and none when no instruction ran.
struct Explained {
    bool Asked = false;
    std::optional<std::string> Line;
};

std::string DumpLine(const MachineState& m, const DumpRange& r) {
    std::string line = Hex(r.Start, 1);
    line += " : ";
    for (unsigned a = r.Start; a <= r.End && r.Start <= r.End; ++a) {
        line += Hex(m.Memory[a], 1);
        line += ' ';
    }
    return line;
}

// --stack N: the words from SP as the run left it, with their notes.
struct StackShown {
    std::vector<StackWord> Words;
};

void PrintStackText(std::FILE* out, const StackShown& stack) {
    for (std::size_t i = 0; i < stack.Words.size(); ++i) {
        const StackWord& w = stack.Words[i];
        std::fprintf(out, "%-4s %04X  %04X%s%s\n", i == 0 ? "SP" : "", w.Address, w.Value,
                     w.Note.empty() ? "" : "  ", w.Note.c_str());
    }
}

void PrintText(std::FILE* out, const FinalState& s, const std::optional<TimingReport>& report,
               const MachineState& m, const std::vector<DumpRange>& dumps,
               const Explained& explained, const std::optional<std::string>& display) {
    std::fprintf(out, "A=%02X F=%02X B=%02X C=%02X D=%02X E=%02X H=%02X L=%02X SP=%04X PC=%04X\n",
                 s.A, s.GetFlags(), s.B, s.C, s.D, s.E, s.H, s.L, s.SP, s.PC);
    std::fprintf(out, "S=%d Z=%d AC=%d P=%d CY=%d", s.S, s.Z, s.AC, s.P, s.CY);
    if (s.Int.Chip) { // the chip's own two flags
        std::fprintf(out, " K=%d V=%d", s.K, s.V);
    }
    std::fprintf(out, "\n");
    std::fprintf(out, "T-states: %lld\n", static_cast<long long>(s.TStates));
    if (s.Int.Full) {
        const InterruptState& i = s.Int;
        std::fprintf(out,
                     "IE=%d M7.5=%d M6.5=%d M5.5=%d I7.5=%d I6.5=%d I5.5=%d TRAP=%d INTR=%d SID=%d "
                     "SOD=%d\n",
                     i.IE || i.EnablePending, i.M75, i.M65, i.M55, i.Latch75, i.Level65, i.Level55,
                     i.Trap, i.Intr, i.SID, i.SOD);
    }
    if (explained.Asked) {
        std::fprintf(out, "Explanation: %s\n",
                     explained.Line.value_or("no instruction was executed").c_str());
    }
    if (report) {
        std::fprintf(out, "%s\n", report->Text().c_str());
    }
    for (const DumpRange& r : dumps) {
        std::fprintf(out, "%s\n", DumpLine(m, r).c_str());
    }
    if (display) {
        std::fprintf(out, "Display: \"%s\"\n", display->c_str());
    }
}

// Builds the one-line JSON object; keys are the runner's own, string values
// are escaped.
class JsonWriter {
public:
    JsonWriter& Open(char bracket) {
        Separate();
        Out += bracket;
        First = true;
        return *this;
    }
    JsonWriter& Close(char bracket) {
        Out += bracket;
        First = false;
        return *this;
    }
    JsonWriter& Key(std::string_view key) {
        Separate();
        Out += '"';
        Out += key;
        Out += "\":";
        First = true; // the value follows without a comma
        return *this;
    }
    JsonWriter& String(std::string_view value) {
        Separate();
        Out += JsonString(value);
        return *this;
    }
    JsonWriter& Number(std::string_view value) {
        Separate();
        Out += value;
        return *this;
    }
    const std::string& Text() const { return Out; }

private:
    void Separate() {
        if (!First) {
            Out += ',';
        }
        First = false;
    }
    std::string Out;
    bool First = true;
};

void PrintJson(std::FILE* out, const FinalState& s, RunEnd end, int breakpointLine,
               const MachineState& m, const std::vector<DumpRange>& dumps,
               const Explained& explained, const std::optional<std::string>& cycles,
               const std::optional<StackShown>& stack, const std::optional<std::string>& display) {
    JsonWriter j;
    j.Open('{').Key("registers").Open('{');
    const std::pair<const char*, std::uint8_t> regs[] = {
        {"A", s.A}, {"F", s.GetFlags()}, {"B", s.B}, {"C", s.C},
        {"D", s.D}, {"E", s.E},          {"H", s.H}, {"L", s.L}};
    for (const auto& [name, value] : regs) {
        j.Key(name).String(Hex(value, 2));
    }
    j.Close('}').Key("flags").Open('{');
    const std::pair<const char*, bool> flags[] = {
        {"S", s.S}, {"Z", s.Z}, {"AC", s.AC}, {"P", s.P}, {"CY", s.CY}};
    for (const auto& [name, value] : flags) {
        j.Key(name).Number(value ? "1" : "0");
    }
    if (s.Int.Chip) {
        j.Key("K").Number(s.K ? "1" : "0").Key("V").Number(s.V ? "1" : "0");
    }
    j.Close('}');
    j.Key("SP").String(Hex(s.SP, 4)).Key("PC").String(Hex(s.PC, 4));
    j.Key("tstates").Number(std::to_string(s.TStates));
    j.Key("microseconds")
        .Number(
            FormatSignificant15(TimingReport{s.TStates, RunMicrosecondsPerTState}.Microseconds()));
    j.Key("end").String(EndWord(end));
    if (s.Int.Full) {
        const InterruptState& i = s.Int;
        const std::pair<const char*, bool> bits[] = {{"IE", i.IE || i.EnablePending},
                                                     {"M75", i.M75},
                                                     {"M65", i.M65},
                                                     {"M55", i.M55},
                                                     {"I75", i.Latch75},
                                                     {"I65", i.Level65},
                                                     {"I55", i.Level55},
                                                     {"TRAP", i.Trap},
                                                     {"INTR", i.Intr},
                                                     {"SID", i.SID},
                                                     {"SOD", i.SOD}};
        j.Key("interrupts").Open('{');
        for (const auto& [name, value] : bits) {
            j.Key(name).Number(value ? "1" : "0");
        }
        j.Close('}');
    }
    if (end == RunEnd::Breakpoint) {
        j.Key("breakpoint").Open('{').Key("address").String(Hex(s.PC, 4));
        j.Key("line").Number(std::to_string(breakpointLine)).Close('}');
    }
    if (explained.Asked) {
        j.Key("explanation");
        if (explained.Line) {
            j.String(*explained.Line);
        } else {
            j.Number("null");
        }
    }
    if (cycles) {
        j.Key("cycles").Number(*cycles);
    }
    if (stack) {
        j.Key("stack").Open('[');
        for (const StackWord& w : stack->Words) {
            j.Open('{').Key("address").String(Hex(w.Address, 4));
            j.Key("value").String(Hex(w.Value, 4));
            if (!w.Note.empty()) {
                j.Key("note").String(w.Note);
            }
            j.Close('}');
        }
        j.Close(']');
    }
    if (display) {
        j.Key("display").String(*display);
    }
    j.Key("dumps").Open('[');
    for (const DumpRange& r : dumps) {
        j.Open('{').Key("start").String(Hex(r.Start, 4)).Key("end").String(Hex(r.End, 4));
        j.Key("bytes").Open('[');
        for (unsigned a = r.Start; a <= r.End && r.Start <= r.End; ++a) {
            j.String(Hex(m.Memory[a], 2));
        }
        j.Close(']').Close('}');
    }
    j.Close(']').Close('}');
    std::fprintf(out, "%s\n", j.Text().c_str());
}

// The listing as terminal text: LF line breaks like the rest of the output.
void PrintListing(std::FILE* out, std::string_view listing) {
    // One line at a time: CR LF becomes the terminal's LF, and the source text
    // in each line is shown escaped like every other line of the source.
    std::string text;
    text.reserve(listing.size());
    while (!listing.empty()) {
        const std::size_t end = listing.find("\r\n");
        text += TerminalText(listing.substr(0, end));
        text += '\n';
        listing.remove_prefix(end == std::string_view::npos ? listing.size() : end + 2);
    }
    std::fwrite(text.data(), 1, text.size(), out);
}

// Before anything runs: no --hex-out or --port-log may replace the source
// (also through a link) or a file that is read-only, a folder or no regular
// file.
bool OutputsMayBeWritten(const RunnerOptions& o, std::FILE* err) {
    struct stat sourceInfo {};
    const bool sourceKnown = ::stat(o.Source.c_str(), &sourceInfo) == 0;
    std::vector<std::string> paths;
    for (const HexOutput& output : o.HexOutputs) {
        paths.push_back(output.Path);
    }
    if (!o.PortLog.empty()) {
        paths.push_back(o.PortLog);
    }
    if (!o.TimingSvg.empty()) {
        paths.push_back(o.TimingSvg);
    }
    for (const std::string& path : paths) {
        std::string refusal = WriteRefusal(path);
        struct stat info {};
        if (refusal.empty() && sourceKnown && ::stat(path.c_str(), &info) == 0 &&
            info.st_dev == sourceInfo.st_dev && info.st_ino == sourceInfo.st_ino) {
            refusal = "it is the source file";
        }
        if (!refusal.empty()) {
            std::fprintf(err, "%s: cannot write %s: %s\n", Program, TerminalText(path).c_str(),
                         TerminalText(refusal).c_str());
            return false;
        }
    }
    return true;
}

// Memory after the run (or as loaded, without one) into each --hex-out file.
bool WriteHexOutputs(const std::vector<HexOutput>& outputs, const AssembledProgram& program,
                     const MachineState& m, std::FILE* err) {
    for (const HexOutput& output : outputs) {
        const std::vector<DataRange> whole = ProgramRanges(program);
        const std::span<const DataRange> ranges =
            output.Ranges.empty() ? std::span<const DataRange>(whole) : output.Ranges;
        const std::string error = WriteFileAtomically(output.Path, FormatIntelHex(m, ranges));
        if (!error.empty()) {
            std::fprintf(err, "%s: cannot write %s: %s\n", Program,
                         TerminalText(output.Path).c_str(), TerminalText(error).c_str());
            return false;
        }
    }
    return true;
}

// The --break addresses, then the address of each --break-line: the
// instruction of that line of SOURCE or the first one after it.
std::vector<std::uint16_t> BreakAddresses(const RunnerOptions& o, const AssembledProgram& program,
                                          const SourceLines& lines, std::FILE* err) {
    std::vector<std::uint16_t> addresses = o.Breaks;
    const std::span<const int> fileLines = lines.FileLines();
    for (const int line : o.BreakLines) {
        // The first assembler line of that file line: a label split off it comes first.
        const auto first = std::lower_bound(fileLines.begin(), fileLines.end(), line);
        if (const auto address = AddressOfLine(program.Instructions,
                                               static_cast<int>(first - fileLines.begin()) + 1)) {
            addresses.push_back(*address);
        } else {
            std::fprintf(err,
                         "%s: no instruction on line %d or after it: --break-line %d stops "
                         "nowhere\n",
                         Program, line, line);
        }
    }
    return addresses;
}

// --back N: the machine N instructions before the state the run ended in
// (its Reset undone first, as Step Back does).
void StepBackAfterRun(History& history, MachineState& m, const RunResult& run,
                      const FinalState& ended, std::int64_t back, std::FILE* err) {
    if (back > run.Steps) {
        std::fprintf(err,
                     "%s: --back %lld: only %lld instructions ran; this is the state after "
                     "assembly\n",
                     Program, static_cast<long long>(back), static_cast<long long>(run.Steps));
    }
    // Positions: the instructions that changed something (not those that
    // repeat an opcode the executor does not implement), then the Reset.
    const std::int64_t reset = run.Reported && !(Capture(m) == ended) ? 1 : 0;
    const std::int64_t changed = history.Log.Position() - reset;
    const std::int64_t target = std::min(changed, std::max<std::int64_t>(0, run.Steps - back));
    history.Log.StepBack(m, history.Log.Position() - target);
}

// --explain after --back: the instruction that led to the state shown, found
// one step further back; the machine is left as it is shown.
std::optional<std::string> ExplainLastStep(History& history, MachineState& m) {
    if (history.Log.Position() <= history.Log.StartPosition()) {
        return std::nullopt;
    }
    const auto shown = std::make_unique<MachineState>(m);
    history.Log.StepBack(m, 1);
    std::optional<std::string> line = ExplainInstruction(m).Line();
    m = *shown;
    return line;
}

} // namespace

namespace {

// A result that never reached its reader must not pass for success.
int Finish(int code, std::FILE* out, std::FILE* err) {
    const bool flushFailed = std::fflush(out) != 0;
    const int reason = errno;
    if (flushFailed || std::ferror(out)) {
        std::fprintf(err, "%s: cannot write the output: %s\n", Program,
                     flushFailed ? std::strerror(reason) : "write error");
        return ExitUsage;
    }
    return code;
}

int RunnerMainUnchecked(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    auto parsed = ParseArguments(args);
    if (auto* usage = std::get_if<UsageError>(&parsed)) {
        std::fprintf(err, "%s: %s\nTry '%s --help' for more information.\n", Program,
                     TerminalText(usage->Message).c_str(), Program);
        return ExitUsage;
    }
    const RunnerOptions& o = std::get<RunnerOptions>(parsed);
    if (o.Help) {
        std::fputs(HelpText, out);
        return ExitEnded;
    }
    if (o.Version) {
        std::fprintf(out, "%s %s\n", Program, PELMORA_VERSION);
        return ExitEnded;
    }
    if (o.Check) {
        return CheckMain(o, out, err);
    }

    // Every file is read before anything runs, so a missing one changes nothing.
    auto source = ReadInputFile(o.Source, "");
    if (auto* fault = std::get_if<InputFault>(&source)) {
        std::fprintf(err, "%s: %s\n", Program, fault->Message.c_str());
        return ExitUsage;
    }
    if (!OutputsMayBeWritten(o, err)) {
        return ExitUsage;
    }
    auto loads = ReadLoadFiles(o);
    if (auto* fault = std::get_if<InputFault>(&loads)) {
        std::fprintf(err, "%s: %s\n", Program, fault->Message.c_str());
        return ExitUsage;
    }
    auto sim = std::make_unique<Simulator>();
    MachineState& m = sim->Machine;
    const RunFiles files{std::move(std::get<std::string>(source)),
                         std::move(std::get<std::vector<std::string>>(loads))};
    auto prepared = PrepareRun(o, files, *sim);
    if (auto* fault = std::get_if<AssemblyFault>(&prepared)) {
        for (const AssemblyError& e : fault->Errors) {
            std::fprintf(err, "%s:%d: %s\n", TerminalText(o.Source).c_str(), e.Line,
                         TerminalText(e.Message).c_str());
        }
        return ExitAssemblyError;
    }
    if (auto* fault = std::get_if<InputFault>(&prepared)) {
        std::fprintf(err, "%s: %s\n", Program, fault->Message.c_str());
        return ExitUsage;
    }
    auto& [crlf, lines, program, interrupts] = std::get<PreparedRun>(prepared);

    if (o.Listing) {
        PrintListing(out, FormatListing(program, crlf, lines.FileLines()));
        if (!o.NoRun || !o.Dumps.empty()) {
            std::fputc('\n', out);
        }
    }
    if (o.NoRun) {
        for (const DumpRange& r : o.Dumps) {
            std::fprintf(out, "%s\n", DumpLine(m, r).c_str());
        }
        return WriteHexOutputs(o.HexOutputs, program, m, err) ? ExitEnded : ExitUsage;
    }

    PortLog portLog;
    if (!o.PortLog.empty()) {
        if (const std::string fault = portLog.Open(o.PortLog); !fault.empty()) {
            std::fprintf(err, "%s: cannot write %s: %s\n", Program, TerminalText(o.PortLog).c_str(),
                         fault.c_str());
            return ExitUsage;
        }
        m.Devices.SetWatch(&portLog);
    }

    std::FILE* trace = o.Trace ? (o.Json ? err : out) : nullptr;
    const bool watchSteps = o.Cycles || o.Stack > 0 || !o.TimingSvg.empty();
    RunnerHost host(*sim, lines, trace, interrupts, watchSteps);
    ExecutionControl control(*sim);
    std::optional<Pacer> pacer;
    if (o.ClockHz != 0) {
        pacer.emplace(o.ClockHz);
        control.SetPacer(&*pacer);
    }
    control.SetBreakpoints(BreakAddresses(o, program, lines, err));
    History history(*sim, control); // kept for --back only
    RunResult result;
    Explained explained{o.Explain, std::nullopt};
    std::optional<std::string> cycles;
    StackNotes stackNotes;
    std::optional<ExecutedCycles> lastStep;
    if (watchSteps) {
        // Each step is seen, so the last one is explained from it too.
        CycleWatch watch(m,
                         {o.Cycles && !o.Json ? out : nullptr, o.Cycles && o.Json,
                          o.Stack > 0 ? &stackNotes : nullptr},
                         *sim, lines);
        LastStepWatch last(m);
        struct Both {
            CycleWatch& Cycles;
            LastStepWatch& Last;
            void BeforePoll(const MachineState& s, std::int64_t n) { Cycles.BeforePoll(s, n); }
            void AfterPoll(const MachineState& s, std::int64_t n) {
                Cycles.AfterPoll(s, n);
                Last.AfterPoll(s, n);
            }
            void RunEnded(const MachineState& s, std::int64_t n) { Cycles.RunEnded(s, n); }
        } both{watch, last};
        result = control.RunCode(host, host.Request(o.MaxSteps), both);
        if (o.Explain) {
            explained.Line = last.Explain(result.Steps);
        }
        if (o.Cycles && o.Json) {
            cycles = watch.JsonArray();
        }
        lastStep = watch.LastStep();
    } else if (o.Back > 0) {
        history.Start();
        result = history.RunCode(host, host.Request(o.MaxSteps));
    } else if (o.Explain) {
        LastStepWatch watch(m);
        result = control.RunCode(host, host.Request(o.MaxSteps), watch);
        explained.Line = watch.Explain(result.Steps);
    } else {
        NoRunObserver observer;
        result = control.RunCode(host, host.Request(o.MaxSteps), observer);
    }
    m.Devices.SetWatch(nullptr);
    if (const std::string fault = portLog.Close(); !fault.empty()) {
        std::fprintf(err, "%s: cannot write %s: %s\n", Program, TerminalText(o.PortLog).c_str(),
                     fault.c_str());
        return ExitUsage;
    }
    if (!o.TimingSvg.empty() && !WriteTimingSvg(o.TimingSvg, lastStep, err)) {
        return ExitUsage;
    }
    const int breakpointLine = lines.FileLine(LineOfAddress(program.Instructions, host.Final().PC));
    FinalState shown = host.Final();
    std::optional<TimingReport> report = host.Report();
    RunEnd end = result.End;
    if (o.Back > 0) {
        // Shown as the run of that many instructions shows it: it stopped at
        // its step limit, without a report.
        StepBackAfterRun(history, m, result, shown, o.Back, err);
        shown = Capture(m);
        report.reset();
        end = RunEnd::StepLimit;
        if (o.Explain) {
            explained.Line = ExplainLastStep(history, m);
        }
    }

    std::optional<StackShown> stack;
    if (o.Stack > 0) {
        // SP as the run left it: the Reset after the report moves it.
        stack = StackShown{stackNotes.Read(m, shown.SP, o.Stack)};
    }
    std::optional<std::string> display;
    if (o.Display) {
        const Kdc8279* kdc = FirstKdc(m);
        display = kdc->DisplayText(kdc->KitDigits());
    }
    if (o.Json) {
        PrintJson(out, shown, end, breakpointLine, m, o.Dumps, explained, cycles, stack, display);
    } else {
        PrintText(out, shown, report, m, o.Dumps, explained, display);
        if (stack) {
            PrintStackText(out, *stack);
        }
    }
    int code = ExitEnded;
    if (result.End == RunEnd::StepLimit) {
        std::fflush(out);
        std::fprintf(err, "%s: step limit of %lld instructions reached\n", Program,
                     static_cast<long long>(o.MaxSteps));
        code = ExitStepLimit;
    } else if (result.End == RunEnd::Breakpoint) {
        std::fflush(out);
        std::fprintf(err, "%s: %s\n", Program,
                     BreakpointMessage(breakpointLine, host.Final().PC).c_str());
        code = ExitBreakpoint;
    }
    return WriteHexOutputs(o.HexOutputs, program, m, err) ? code : ExitUsage;
}

} // namespace

int RunnerMain(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    return Finish(RunnerMainUnchecked(args, out, err), out, err);
}

} // namespace pelmora::cli

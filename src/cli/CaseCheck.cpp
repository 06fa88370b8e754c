// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CaseCheck.h"

#include "cli/RunSetup.h"
#include "control/ExecutionControl.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace pelmora::cli {

namespace {

// Runs one test case on an assembly source and reports pass, fail or error, with the first
// difference found. CheckCase turns the case's arguments into runner options, prepares a new
// Simulator and runs it with CheckHost as the host of the loop. The host raises interrupts,
// watches the deadline and saves PC, SP and the T-state count before the Reset changes them. How
// the run ended is judged first; only if that matches does FirstDifference compare the expected
// values. Arguments, input or source that cannot be used give an error, not a failed case.
std::string Hex(unsigned value, int width) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%0*X", width, value);
    return buf;
}

// The checker as a host of the Run loop: the interrupts of the case come in
// at its polls, as in pelmora-run, and a run past its time is stopped there.
class CheckHost {
public:
    // Keeps references to the control, machine and interrupts, so these must outlive the host.
    CheckHost(ExecutionControl& control, MachineState& m, InterruptSchedule& interrupts,
              std::optional<std::chrono::steady_clock::time_point> deadline)
        : Control(control), Machine(m), Interrupts(interrupts), Deadline(deadline) {}

    std::int64_t PollEvents() {
        // Asked is what the previous poll returned. Adding it here assumes that the loop has used
        // up that whole count before it polls again.
        Done += Asked;
        if (Deadline && std::chrono::steady_clock::now() >= *Deadline) {
            // Remembers why Stop was called, because the run's end by itself says only that it was
            // stopped.
            TimedOut = true;
            Control.Stop();
        }
        // Short bursts when the clock counts, so that a stop comes in time.
        const std::int64_t burst = Deadline ? std::int64_t{1} << 16 : std::int64_t{1} << 20;
        // The schedule gets the progress so far and the longest burst allowed; what it returns
        // sets the distance to the next poll.
        Asked = Interrupts.RaiseDue(Machine, Done, burst);
        return Asked;
    }
    void DisplayRegs() {}
    // The one refresh of a run, before its Reset: what the Reset changes.
    void RefreshRAMDisplay() {
        PC = Machine.PC;
        SP = Machine.SP;
        TStates = Machine.TStates;
    }
    void ShowTimingReport(const TimingReport&) {}
    void ClearSelection() {}
    void EnterPhase(RunPhase) {}

    bool TimedOut = false;
    std::uint16_t PC = 0, SP = 0;
    std::int64_t TStates = 0;

private:
    ExecutionControl& Control;
    MachineState& Machine;
    InterruptSchedule& Interrupts;
    std::optional<std::chrono::steady_clock::time_point> Deadline;
    std::int64_t Done = 0;
    // Starts at 1, so the first poll already hands the schedule a Done of 1.
    std::int64_t Asked = 1;
};

// The wording has to follow "expected" in Differs, as in "T is 120, expected at most 100".
std::string BoundText(Bound b, std::int64_t n) {
    std::string value = std::to_string(n);
    switch (b) {
    case Bound::Equal:
        return value;
    case Bound::Below:
        return "below " + value;
    case Bound::AtMost:
        return "at most " + value;
    case Bound::Above:
        return "above " + value;
    case Bound::AtLeast:
        return "at least " + value;
    }
    return value;
}

bool Within(Bound b, std::int64_t actual, std::int64_t n) {
    switch (b) {
    case Bound::Equal:
        return actual == n;
    case Bound::Below:
        return actual < n;
    case Bound::AtMost:
        return actual <= n;
    case Bound::Above:
        return actual > n;
    case Bound::AtLeast:
        return actual >= n;
    }
    return false;
}

Difference Differs(std::string item, std::string actual, std::string expected) {
    Difference d{std::move(item), std::move(actual), std::move(expected), {}};
    // Built from the fields of d, since the parameters have been moved from by now.
    d.Text = d.Item + " is " + d.Actual + ", expected " + d.Expected;
    return d;
}

// Each text continues "expected it" in the message that CheckCase builds.
const char* ExpectedEndText(ExpectedEnd e) {
    switch (e) {
    case ExpectedEnd::ByItself:
        return "to end by itself (HLT or the end of the code)";
    case ExpectedEnd::Halt:
        return "to end at HLT";
    case ExpectedEnd::EndOfCode:
        return "to run past the end of the code";
    case ExpectedEnd::StepLimit:
        return "to reach the step limit";
    }
    return "";
}

// Takes the words of EndWord, or "time limit" from CheckCase. The strings compared here must
// change together with those; a word without a sentence of its own comes out as, for example,
// "ended: breakpoint".
std::string EndedText(const std::string& end, std::int64_t maxSteps,
                      std::optional<std::chrono::milliseconds> time) {
    if (end == "halt") {
        return "ended at HLT";
    }
    if (end == "end of code") {
        return "ran past the end of the code";
    }
    if (end == "step limit") {
        return "reached the step limit of " + std::to_string(maxSteps) + " instructions";
    }
    if (end == "time limit" && time) {
        return "was stopped after " + std::to_string(time->count()) + " ms";
    }
    return "ended: " + end;
}

// Stopped, Breakpoint, TemporaryStop and Returned match no expectation, so a run that ends in one
// of these ways fails the case.
bool EndMatches(ExpectedEnd e, RunEnd end) {
    switch (e) {
    case ExpectedEnd::ByItself:
        return end == RunEnd::Halted || end == RunEnd::LeftCode;
    case ExpectedEnd::Halt:
        return end == RunEnd::Halted;
    case ExpectedEnd::EndOfCode:
        return end == RunEnd::LeftCode;
    case ExpectedEnd::StepLimit:
        return end == RunEnd::StepLimit;
    }
    return false;
}

// Goes through the expectations in the case's order and returns at the first mismatch, so later
// ones are not looked at. An empty result means that all of them hold.
std::optional<Difference> FirstDifference(const TestCase& c, const MachineState& m,
                                          const CheckHost& host, const RunResult& run) {
    for (const Expectation& e : c.Expected) {
        switch (e.What) {
        case Expectation::Kind::Memory:
        case Expectation::Kind::Port:
            for (std::size_t i = 0; i < e.Bytes.size(); ++i) {
                const bool port = e.What == Expectation::Kind::Port;
                // The address is not wrapped: Where plus the number of bytes must stay inside
                // Memory or Ports.
                const unsigned at = e.Where + static_cast<unsigned>(i);
                const std::uint8_t actual = port ? m.Ports[at] : m.Memory[at];
                if (actual != e.Bytes[i]) {
                    return Differs(port ? "port " + Hex(at, 2) : Hex(at, 4), Hex(actual, 2),
                                   Hex(e.Bytes[i], 2));
                }
            }
            break;
        case Expectation::Kind::Register: {
            // Only the first letter of the name counts, and a letter not tested below reads L. The
            // expected value is the first entry of Bytes, which must not be empty.
            const char r = e.Name[0];
            const std::uint8_t actual = r == 'A'   ? m.A
                                        : r == 'F' ? m.GetFlags()
                                        : r == 'B' ? m.B
                                        : r == 'C' ? m.C
                                        : r == 'D' ? m.D
                                        : r == 'E' ? m.E
                                        : r == 'H' ? m.H
                                                   : m.L;
            if (actual != e.Bytes[0]) {
                return Differs(e.Name, Hex(actual, 2), Hex(e.Bytes[0], 2));
            }
            break;
        }
        case Expectation::Kind::Pair:
        case Expectation::Kind::Word: {
            // SP and PC come from the host's copy, as the Reset has changed them in the machine.
            // The pairs are joined high register first: B = 12h and C = 34h give 1234h. Any other
            // name reads HL.
            const unsigned actual = e.Name == "SP"   ? host.SP
                                    : e.Name == "PC" ? host.PC
                                    : e.Name == "BC" ? m.B << 8 | m.C
                                    : e.Name == "DE" ? m.D << 8 | m.E
                                                     : m.H << 8 | m.L;
            if (actual != e.Word) {
                return Differs(e.Name, Hex(actual, 4), Hex(e.Word, 4));
            }
            break;
        }
        case Expectation::Kind::Flag: {
            const bool actual = e.Name == "S"    ? m.S
                                : e.Name == "Z"  ? m.Z
                                : e.Name == "AC" ? m.AC
                                : e.Name == "P"  ? m.P
                                                 : m.CY;
            if (actual != e.Bit) {
                return Differs(e.Name, actual ? "1" : "0", e.Bit ? "1" : "0");
            }
            break;
        }
        case Expectation::Kind::TStates:
        case Expectation::Kind::Steps: {
            const bool t = e.What == Expectation::Kind::TStates;
            // The T-states are the host's copy from before the Reset, while the steps come from
            // the run's own result.
            const std::int64_t actual = t ? host.TStates : run.Steps;
            if (!Within(e.Compare, actual, e.Count)) {
                return Differs(t ? "T" : "STEPS", std::to_string(actual),
                               BoundText(e.Compare, e.Count));
            }
            break;
        }
        case Expectation::Kind::End:
            break; // checked before the values
        case Expectation::Kind::Display: {
            // Without a display device the expectation fails with a message instead of following a
            // null pointer.
            const Kdc8279* kdc = FirstKdc(m);
            if (kdc == nullptr)
                return Differs("DISPLAY", "nothing (no 8279: --device 8279@C0)",
                               "\"" + e.Digits + "\"");
            std::string shown = kdc->DisplayText(kdc->KitDigits());
            // Blank digits at the right end are dropped, so "12" matches a display showing "12"
            // and then spaces. Leading blanks still count.
            while (!shown.empty() && shown.back() == ' ')
                shown.pop_back();
            if (shown != e.Digits)
                return Differs("DISPLAY", "\"" + shown + "\"", "\"" + e.Digits + "\"");
            break;
        }
        }
    }
    return std::nullopt;
}

} // namespace

// These words go into CaseResult::End and are compared again in EndedText.
const char* EndWord(RunEnd end) {
    switch (end) {
    case RunEnd::Halted:
        return "halt";
    case RunEnd::LeftCode:
        return "end of code";
    case RunEnd::Stopped:
        return "stopped";
    case RunEnd::StepLimit:
        return "step limit";
    case RunEnd::Breakpoint:
        return "breakpoint";
    case RunEnd::TemporaryStop:
        return "temporary stop";
    case RunEnd::Returned:
        return "returned";
    }
    return "";
}

// Each early return for an error leaves before the run starts, so steps, T-states and end are
// filled in only for a case that ran.
CaseResult CheckCase(const std::string& source, const TestCase& c, const CheckLimits& limits) {
    CaseResult result;
    std::vector<std::string> args = c.Arguments;
    // Added after the case's own arguments, to give the parser a source name. The program text
    // itself comes from the source parameter.
    args.insert(args.end(), {"--", "SOURCE"});
    auto parsed = ParseArguments(args);
    if (auto* usage = std::get_if<UsageError>(&parsed)) {
        result.Outcome = CaseResult::Status::Error;
        result.Error = usage->Message;
        return result;
    }
    RunnerOptions& o = std::get<RunnerOptions>(parsed);
    // The case's own limit holds, even one equal to the runner's default.
    if (limits.MaxSteps && !o.MaxStepsGiven) {
        o.MaxSteps = *limits.MaxSteps;
    }
    RunFiles files;
    files.Source = source;
    auto loads = ReadLoadFiles(o); // the source is in hand
    if (auto* fault = std::get_if<InputFault>(&loads)) {
        result.Outcome = CaseResult::Status::Error;
        result.Error = fault->Message;
        return result;
    }
    files.Loads = std::move(std::get<std::vector<std::string>>(loads));

    auto sim = std::make_unique<Simulator>();
    auto prepared = PrepareRun(o, files, *sim);
    if (auto* fault = std::get_if<AssemblyFault>(&prepared)) {
        result.Outcome = CaseResult::Status::Error;
        // The first error stands for them all: the case cannot run.
        const AssemblyError first =
            fault->Errors.empty() ? AssemblyError{1, "assembly error"} : fault->Errors.front();
        result.AssemblyLine = std::max(1, static_cast<int>(first.Line));
        result.Error = first.Message;
        return result;
    }
    if (auto* fault = std::get_if<InputFault>(&prepared)) {
        result.Outcome = CaseResult::Status::Error;
        result.Error = fault->Message;
        return result;
    }
    PreparedRun& run = std::get<PreparedRun>(prepared);
    // Set before the run, so a case that fails later still reports its code size.
    result.CodeBytes = run.Program.Size();

    ExecutionControl control(*sim);
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (limits.Time) {
        // The clock starts after assembly and preparation, so only the run uses up the time
        // allowed.
        deadline = std::chrono::steady_clock::now() + *limits.Time;
    }
    CheckHost host(control, sim->Machine, run.Interrupts, deadline);
    NoRunObserver observer;
    const RunResult ran = control.RunCode(host, RunRequest{.StepLimit = o.MaxSteps}, observer);
    result.TStates = host.TStates;
    result.Steps = ran.Steps;
    // Both conditions are needed: a run may pass its deadline and still end in another way, and
    // then that end is reported.
    result.End = host.TimedOut && ran.End == RunEnd::Stopped ? "time limit" : EndWord(ran.End);

    // A run with the wrong end returns here, before its registers and memory are compared; they
    // would say little about the real cause.
    if (!EndMatches(c.End, ran.End) || result.End == "time limit") {
        result.Outcome = CaseResult::Status::Fail;
        Difference d{"end", result.End, ExpectedEndText(c.End), {}};
        // Gives, for example, "the run reached the step limit of 1000 instructions, expected it to
        // end at HLT".
        d.Text = "the run " + EndedText(result.End, o.MaxSteps, limits.Time) + ", expected it " +
                 d.Expected;
        result.First = std::move(d);
        return result;
    }
    result.First = FirstDifference(c, sim->Machine, host, ran);
    result.Outcome = result.First ? CaseResult::Status::Fail : CaseResult::Status::Pass;
    return result;
}

} // namespace pelmora::cli

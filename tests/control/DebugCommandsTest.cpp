// SPDX-License-Identifier: GPL-3.0-or-later
// Step Over, Step Out, Run to Cursor and breakpoints on assembled programs,
// through a host that records what the window would be asked to do.

#include "assembler/AssemblyText.h"
#include "control/Breakpoints.h"
#include "control/CallReturn.h"
#include "control/ExecutionControl.h"
#include "control/FakeHost.h"
#include "control/InterruptInputs.h"
#include "processor/Executor.h"
#include "processor/FlagByte.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace pelmora {
namespace {

class DebugCommandsTest : public ::testing::Test {
protected:
    // Assembles the lines (joined with CR LF) and sets the breakpoint lines.
    void Assemble(const std::vector<std::string>& lines, std::vector<int> breakLines = {}) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        LabelSplit split;
        ASSERT_TRUE(AssembleEditorText(text, M, Sim->Assembler, split))
            << Sim->Assembler.AsmErrorMessage;
        Program = CaptureProgram(split.Text, M, Sim->Assembler);
        Control.LineMapChanged();
        Marks.Assign(breakLines);
        Control.SetBreakpoints(Marks.Addresses(Program.Instructions));
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            Control.StepCode(Host);
        Host.Log.clear();
        Host.Lines.clear();
    }

    std::uint16_t At(int line) const { return *AddressOfLine(Program.Instructions, line); }

    std::unique_ptr<Simulator> Sim = std::make_unique<Simulator>();
    MachineState& M = Sim->Machine;
    ExecutionControl Control{*Sim};
    FakeHost Host{*Sim};
    AssembledProgram Program;
    Breakpoints Marks;
};

// What the window sees after a command that stopped ahead of an instruction:
// the buttons as during Run, one refresh, the line highlighted, no report.
const std::vector<std::string> StoppedAhead = {"running", "regs", "ram", "ready"};

const std::vector<std::string> Recursive = {
    "        MVI B,03",  // 1  8000
    "        CALL DOWN", // 2  8002
    "        HLT",       // 3  8005
    "DOWN:",             // 4
    "        DCR B",     // 5  8006
    "        CNZ DOWN",  // 6  8007
    "        RET",       // 7  800A
};

// The subroutine calls itself three deep; each inner call returns to the
// address after the CNZ with SP lower than at the outer one, and goes on.
TEST_F(DebugCommandsTest, StepOverARecursiveCallReturnsOnceWithSpBack) {
    Assemble(Recursive);
    Steps(3); // MVI, CALL, DCR: on the outer CNZ with B = 2
    ASSERT_EQ(M.PC, 0x8007);
    const std::uint16_t sp = M.SP;
    const std::int64_t before = M.TStates;

    const DebugResult r = Control.StepOverCode(Host);
    EXPECT_EQ(r.End, DebugEnd::Reached);
    EXPECT_EQ(r.Address, 0x800A);
    EXPECT_EQ(r.Steps, 7); // CNZ DCR CNZ DCR CNZ(not taken) RET, then the RET at the level
    EXPECT_EQ(M.PC, 0x800A);
    EXPECT_EQ(M.SP, sp);
    EXPECT_EQ(M.B, 0);
    EXPECT_EQ(M.TStates - before, 18 + 4 + 18 + 4 + 9 + 10 + 10);
    EXPECT_EQ(Host.Log, StoppedAhead);
    EXPECT_EQ(Host.Lines, (std::vector<int>{7}));
    EXPECT_TRUE(Host.Reports.empty());

    // The outer call from the top, over all of it.
    Control.ResetCode(Host);
    M.B = 3;
    Steps(1);
    EXPECT_EQ(Control.StepOverCode(Host).End, DebugEnd::Reached);
    EXPECT_EQ(M.PC, 0x8005);
    EXPECT_EQ(M.SP, 0xFFF0);
}

// A conditional call is stepped over only when the executor would take it:
// checked against the executor for every condition and flag.
TEST_F(DebugCommandsTest, TakenCallsAreTheOnesTheExecutorTakes) {
    const std::uint8_t flagBytes[] = {0, FlagZ, FlagCY, FlagP, FlagS, FlagBits};
    for (unsigned op = 0; op < 256; ++op) {
        for (const std::uint8_t f : flagBytes) {
            MachineState s;
            s.PC = 0x8000;
            s.SP = 0xFFF0;
            s.Memory[0x8000] = static_cast<std::uint8_t>(op);
            s.Memory[0x8001] = 0x00;
            s.Memory[0x8002] = 0x90;
            s.SetFlags(f);
            const std::optional<std::uint16_t> back = TakenCallReturn(s);
            ExecuteInstruction(s);
            const bool called = s.SP == 0xFFEE && s.PC == 0x9000 && s.Memory[0xFFEE] == 0x03;
            EXPECT_EQ(back.has_value(), called) << std::hex << op << " flags " << int(f);
            if (back) {
                EXPECT_EQ(*back, 0x8003);
            }
        }
    }
}

// In the chip model RSTV is a call to 0040h when V is set: Step Over runs
// the handler and stops after it; with V clear it is one step of 6 T-states.
TEST_F(DebugCommandsTest, StepOverATakenRstvRunsItsHandler) {
    SetProcessorModel(M, ProcessorModel::Chip);
    Assemble({"        MVI A,7F", "        INR A", "        RSTV", "        RSTV", "        HLT"});
    // The handler in RSTV's vector, as a program fills it in.
    M.Memory[0x0040] = 0x3D; // DCR A: back to 7F, V still set
    M.Memory[0x0041] = 0xB7; // ORA A: V cleared
    M.Memory[0x0042] = 0xC9; // RET
    Steps(2);
    ASSERT_TRUE(M.V);
    ASSERT_EQ(TakenCallReturn(M), std::optional<std::uint16_t>(0x8004));
    DebugResult r = Control.StepOverCode(Host);
    EXPECT_EQ(r.End, DebugEnd::Reached);
    EXPECT_EQ(r.Steps, 4); // RSTV, DCR, ORA, RET
    EXPECT_EQ(M.PC, 0x8004);
    EXPECT_EQ(M.SP, 0xFFF0);
    EXPECT_EQ(M.A, 0x7F);
    EXPECT_FALSE(M.V);

    const std::int64_t before = M.TStates;
    EXPECT_EQ(TakenCallReturn(M), std::nullopt);
    r = Control.StepOverCode(Host);
    EXPECT_EQ(r.End, DebugEnd::Stepped);
    EXPECT_EQ(r.Steps, 1);
    EXPECT_EQ(M.PC, 0x8005);
    EXPECT_EQ(M.TStates - before, 6);
}

// Anything else is one Single Step, exactly: a call not taken, a HLT, and
// the report and Reset once Halted is set.
TEST_F(DebugCommandsTest, StepOverOfAnythingElseIsOneSingleStep) {
    Assemble({"        CZ SUB", "        HLT", "SUB:", "        RET"});
    M.Z = false;
    DebugResult r = Control.StepOverCode(Host);
    EXPECT_EQ(r.End, DebugEnd::Stepped);
    EXPECT_EQ(r.Steps, 1);
    EXPECT_EQ(M.PC, 0x8003);
    EXPECT_EQ(M.TStates, 9);
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"regs", "ram"}));
    EXPECT_EQ(Host.Lines, (std::vector<int>{2}));

    r = Control.StepOverCode(Host); // the HLT
    EXPECT_EQ(r.End, DebugEnd::Stepped);
    EXPECT_TRUE(M.Halted);
    EXPECT_TRUE(Host.Reports.empty());

    r = Control.StepOverCode(Host);
    EXPECT_EQ(r.End, DebugEnd::Ended);
    EXPECT_EQ(r.Steps, 0);
    ASSERT_EQ(Host.Reports.size(), 1u);
    EXPECT_EQ(Host.Reports[0], (TimingReport{14, StepMicrosecondsPerTState}));
    EXPECT_EQ(M.PC, 0x8000);
    EXPECT_EQ(M.TStates, 0);
    EXPECT_FALSE(M.Halted);
}

const std::vector<std::string> Nested = {
    "        CALL OUTER", // 1  8000
    "        HLT",        // 2  8003
    "OUTER:",             // 3
    "        CALL INNER", // 4  8004
    "        RZ",         // 5  8007
    "        RET",        // 6  8008
    "INNER:",             // 7
    "        NOP",        // 8  8009
    "        RET",        // 9  800A
};

// Step Out goes past the calls the subroutine makes and its conditional
// return that does not return.
TEST_F(DebugCommandsTest, StepOutLeavesOneSubroutineAtATime) {
    Assemble(Nested);
    M.Z = false;
    Steps(3); // CALL OUTER, CALL INNER, NOP: inside INNER
    DebugResult r = Control.StepOutCode(Host);
    EXPECT_EQ(r.End, DebugEnd::Reached);
    EXPECT_EQ(r.Steps, 1);
    EXPECT_EQ(M.PC, 0x8007);
    EXPECT_EQ(M.SP, 0xFFEE);
    EXPECT_EQ(Host.Lines, (std::vector<int>{5}));

    Control.ResetCode(Host);
    Steps(1); // at the top of OUTER
    r = Control.StepOutCode(Host);
    EXPECT_EQ(r.End, DebugEnd::Reached);
    EXPECT_EQ(r.Steps, 5); // CALL INNER, NOP, RET, RZ, RET
    EXPECT_EQ(M.PC, 0x8003);
    EXPECT_EQ(M.SP, 0xFFF0);
    EXPECT_EQ(M.TStates, 18 + 18 + 4 + 10 + 6 + 10);
    EXPECT_EQ(Host.Log, StoppedAhead);
}

const std::vector<std::string> Loop = {
    "        MVI B,03", // 1  8000
    "LOOP:",            // 2
    "        DCR B",    // 3  8002
    "        NOP",      // 4  8003
    "        JNZ LOOP", // 5  8004
    "        HLT",      // 6  8007
};

// Run to Cursor inside a loop stops on every pass, never on the instruction
// it starts on; once the loop is over the program ends as after Run.
TEST_F(DebugCommandsTest, RunToCursorInALoopStopsOnEveryPass) {
    Assemble(Loop);
    for (int pass = 1; pass <= 3; ++pass) {
        const DebugResult r = Control.RunToCursorCode(Host, At(4));
        EXPECT_EQ(r.End, DebugEnd::Reached);
        EXPECT_EQ(r.Address, 0x8003);
        EXPECT_EQ(r.Steps, pass == 1 ? 2 : 3);
        EXPECT_EQ(M.B, 3 - pass);
    }
    const DebugResult r = Control.RunToCursorCode(Host, At(4));
    EXPECT_EQ(r.End, DebugEnd::Ended);
    EXPECT_EQ(Host.Reports.size(), 1u);
    EXPECT_EQ(M.PC, 0x8000);
}

// A breakpoint on the label line stops before the DCR on every pass: Run
// and Slow Run, with no report and no Reset, and each goes on from there.
TEST_F(DebugCommandsTest, BreakpointInALoopStopsRunAndSlowRunOnEveryPass) {
    for (const bool slow : {false, true}) {
        SCOPED_TRACE(slow ? "Slow Run" : "Run");
        Assemble(Loop, {2});
        Host.Lines.clear();
        for (const int b : {3, 2, 1}) {
            const bool atBreakpoint = slow ? Control.SlowRunCode(Host).AtBreakpoint
                                           : Control.RunCode(Host).End == RunEnd::Breakpoint;
            EXPECT_TRUE(atBreakpoint);
            EXPECT_EQ(M.PC, 0x8002);
            EXPECT_EQ(M.B, b);
            EXPECT_EQ(Host.Lines.back(), 3);
        }
        EXPECT_TRUE(Host.Reports.empty());
        // The last pass runs on to the HLT, and the run ends as it always has.
        if (slow) {
            EXPECT_FALSE(Control.SlowRunCode(Host).AtBreakpoint);
            EXPECT_EQ(M.PC, 0x8007);
            EXPECT_TRUE(Host.Reports.empty());
        } else {
            EXPECT_TRUE(Control.RunCode(Host).Reported);
            EXPECT_EQ(M.PC, 0x8000);
        }
        EXPECT_EQ(M.B, 0);
        Host.Reports.clear();
    }
}

// The commands stop ahead of a breakpoint in the code they run through,
// and the line of the stop names it.
TEST_F(DebugCommandsTest, CommandsStopAtBreakpointsOnTheWay) {
    Assemble(Nested, {8});
    DebugResult r = Control.StepOverCode(Host);
    EXPECT_EQ(r.End, DebugEnd::Breakpoint);
    EXPECT_EQ(r.Address, 0x8009);
    EXPECT_EQ(r.Steps, 2);
    EXPECT_EQ(BreakpointMessage(LineOfAddress(Program.Instructions, r.Address), r.Address),
              "Breakpoint at line 8 (8009h)");
    EXPECT_EQ(Host.Lines, (std::vector<int>{8}));

    // Step Out from the breakpoint: it does not stop on the NOP it starts on.
    EXPECT_EQ(Control.StepOutCode(Host).End, DebugEnd::Reached);
    EXPECT_EQ(M.PC, 0x8007);

    Control.ResetCode(Host);
    r = Control.RunToCursorCode(Host, 0x8003);
    EXPECT_EQ(r.End, DebugEnd::Breakpoint);
    EXPECT_EQ(M.PC, 0x8009);
    EXPECT_EQ(Control.Stops()[0x8003] & StopTemporary, 0) << "the cursor's stop is for one run";
}

using Command = std::function<DebugResult(ExecutionControl&, FakeHost&)>;

struct CommandCase {
    const char* Name;
    std::vector<std::string> Source;
    int StepsFirst; // Single Steps before the command
    Command Run;
    friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.Name; }
};

DebugResult StepOver(ExecutionControl& c, FakeHost& h) {
    return c.StepOverCode(h);
}
DebugResult StepOut(ExecutionControl& c, FakeHost& h) {
    return c.StepOutCode(h);
}
DebugResult RunToNowhere(ExecutionControl& c, FakeHost& h) {
    return c.RunToCursorCode(h, 0x9000);
}

class CommandEndsTest : public DebugCommandsTest,
                        public ::testing::WithParamInterface<CommandCase> {};

// A command whose program ends by itself ends exactly as Run from the same
// state: the same calls of the window, the same report (0.325 per T-state),
// then Reset.
TEST_P(CommandEndsTest, EndingByItselfIsRunsEnd) {
    const CommandCase& c = GetParam();
    Assemble(c.Source);
    Steps(c.StepsFirst);
    const MachineState start = M;

    const DebugResult r = c.Run(Control, Host);
    EXPECT_EQ(r.End, DebugEnd::Ended);
    EXPECT_EQ(r.Address, 0x8000);
    const FakeHost byCommand = Host;
    const MachineState after = M;

    M = start;
    Host.Log.clear();
    Host.Reports.clear();
    Host.Lines.clear();
    const RunResult run = Control.RunCode(Host);
    EXPECT_TRUE(run.Reported);
    EXPECT_EQ(r.Steps, run.Steps);
    EXPECT_EQ(byCommand.Log, Host.Log);
    EXPECT_EQ(byCommand.Reports, Host.Reports);
    EXPECT_EQ(byCommand.Lines, Host.Lines);
    EXPECT_EQ(after.PC, M.PC);
    EXPECT_EQ(after.SP, M.SP);
    EXPECT_EQ(after.TStates, 0);
    EXPECT_EQ(after.B, M.B);
}

// Stop ends each command before its next instruction: no report, no Reset,
// the buttons back as after Run.
TEST_P(CommandEndsTest, StopEndsTheCommand) {
    const CommandCase& c = GetParam();
    std::vector<std::string> looping = c.Source;
    looping.back() = "FOREVER: JMP FOREVER"; // in place of the HLT
    Assemble(looping);
    Steps(c.StepsFirst);
    Host.Budget = 100;
    Host.OnPoll = [&] {
        if (Host.Polls == 3)
            Control.Stop();
    };
    const DebugResult r = c.Run(Control, Host);
    EXPECT_EQ(r.End, DebugEnd::Stopped);
    EXPECT_EQ(r.Steps, 201);
    EXPECT_EQ(r.Address, M.PC);
    EXPECT_NE(M.TStates, 0);
    EXPECT_TRUE(Host.Reports.empty());
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"running", "regs", "ram", "unselect", "ready"}));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandEndsTest,
    ::testing::Values(CommandCase{"StepOverIntoARoutineThatHalts",
                                  {"MVI B,02", "CALL SUB", "NOP", "SUB:", "DCR B", "JNZ SUB",
                                   "HLT"},
                                  1,
                                  StepOver},
                      // In the main program there is no return to wait for.
                      CommandCase{"StepOutOfTheMainProgram",
                                  {"MVI B,02", "CALL SUB", "SUB:", "DCR B", "JNZ SUB", "HLT"},
                                  0,
                                  StepOut},
                      CommandCase{"RunToCursorNeverReached",
                                  {"MVI B,02", "LOOP:", "DCR B", "JNZ LOOP", "HLT"},
                                  0,
                                  RunToNowhere}),
    [](const auto& info) { return std::string(info.param.Name); });

// Each command hands the run loop's observer (what step back records) and a
// step limit on to it.
TEST_F(DebugCommandsTest, ObserverAndStepLimitReachTheRunLoop) {
    struct Counter {
        int Polls = 0;
        void BeforePoll(MachineState&, std::int64_t) { ++Polls; }
        void AfterPoll(MachineState&, std::int64_t) {}
        void RunEnded(MachineState&, std::int64_t) {}
    } counter;
    Assemble(Recursive);
    Steps(1);
    const std::function<void()> commands[] = {
        [&] { Control.StepOverCode(Host, counter); },
        [&] { Control.RunToCursorCode(Host, 0x8005, counter); },
        [&] {
            const DebugResult r = Control.StepOutCode(Host, counter, 3);
            EXPECT_EQ(r.End, DebugEnd::StepLimit);
            EXPECT_EQ(r.Address, 0x8007); // after MVI, CALL, DCR
        },
    };
    for (const auto& command : commands) {
        const int before = counter.Polls;
        command();
        EXPECT_GT(counter.Polls, before);
        Control.ResetCode(Host);
    }
}

} // namespace
} // namespace pelmora

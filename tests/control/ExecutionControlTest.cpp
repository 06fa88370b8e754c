// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/ExecutionControl.h"

#include "control/FakeHost.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// The programs use the real executor with four opcodes: 00 NOP (4),
// 3E nn MVI A (7), C3 lo hi JMP (10), 76 HLT (5).
class ExecutionControlTest : public ::testing::Test {
protected:
    // One instruction per source line, from 8000h; lines count from 1.
    void Load(const std::vector<std::vector<std::uint8_t>>& program) {
        std::uint16_t addr = 0x8000;
        std::int16_t line = 1;
        for (const auto& instr : program) {
            Sim->Assembler.LineMap[addr] = line++;
            for (auto b : instr) {
                Sim->Machine.Memory[addr++] = b;
            }
        }
        Sim->Machine.ResetForRun();
        Control.LineMapChanged();
    }

    std::unique_ptr<Simulator> Sim = std::make_unique<Simulator>();
    MachineState& M = Sim->Machine;
    ExecutionControl Control{*Sim};
    FakeHost Host{*Sim};
};

TEST_F(ExecutionControlTest, RunToHltReportsThenResets) {
    Load({{0x3E, 0x05}, {0x76}});
    M.B = 0x42;
    M.Ports[3] = 9;

    const RunResult r = Control.RunCode(Host);

    EXPECT_EQ(r.End, RunEnd::Halted);
    EXPECT_EQ(r.Steps, 2);
    EXPECT_TRUE(r.Reported);
    ASSERT_EQ(Host.Reports.size(), 1u);
    EXPECT_EQ(Host.Reports[0], (TimingReport{12, 0.325}));
    EXPECT_EQ(Host.PcAtReport, 0x8002); // on the HLT
    EXPECT_EQ(M.PC, 0x8000);
    EXPECT_EQ(M.SP, 0xFFF0);
    EXPECT_EQ(M.TStates, 0);
    EXPECT_FALSE(M.Halted);
    EXPECT_EQ(M.A, 0x05);
    EXPECT_EQ(M.B, 0x42);
    EXPECT_EQ(M.Ports[3], 9);
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"running", "regs", "ram", "report", "regs",
                                                  "unselect", "ready"}));
    EXPECT_TRUE(Host.Lines.empty()); // Run highlights nothing
}

struct LeaveCase {
    const char* Name;
    std::vector<std::vector<std::uint8_t>> Program;
    int Steps;
    int Tstates;
    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.Name; }
};

class RunLeavesCodeTest : public ExecutionControlTest,
                          public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(RunLeavesCodeTest, EndsWithTheReport) {
    Load(GetParam().Program);
    const RunResult r = Control.RunCode(Host);
    EXPECT_EQ(r.End, RunEnd::LeftCode);
    EXPECT_EQ(r.Steps, GetParam().Steps);
    ASSERT_EQ(Host.Reports.size(), 1u);
    EXPECT_EQ(Host.Reports[0].TStates, GetParam().Tstates);
    EXPECT_EQ(M.PC, 0x8000);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunLeavesCodeTest,
    ::testing::Values(LeaveCase{"PastTheLastInstruction", {{0x00}, {0x3E, 0x01}}, 2, 11},
                      // 8001 is the operand byte of the MVI, not an instruction start.
                      LeaveCase{"JumpIntoAnInstruction", {{0x3E, 0x00}, {0xC3, 0x01, 0x80}}, 2, 17},
                      LeaveCase{"JumpOutOfTheProgram", {{0xC3, 0x00, 0x90}}, 1, 10}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ExecutionControlTest, StopLeavesStateAndRunContinues) {
    Load({{0x00}, {0xC3, 0x00, 0x80}}); // closed loop
    Host.OnPoll = [&] {
        if (Host.Polls == 5) {
            Control.Stop();
        }
    };

    RunResult r = Control.RunCode(Host);
    EXPECT_EQ(r.End, RunEnd::Stopped);
    EXPECT_EQ(r.Steps, 5);
    EXPECT_FALSE(r.Reported);
    EXPECT_TRUE(Host.Reports.empty());
    EXPECT_EQ(M.PC, 0x8001);
    EXPECT_EQ(M.TStates, 4 + 10 + 4 + 10 + 4);
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"running", "regs", "ram", "unselect", "ready"}));

    // Run again: the stop request is cleared, the count goes on.
    Host.Polls = 0;
    r = Control.RunCode(Host);
    EXPECT_EQ(r.Steps, 5);
    EXPECT_EQ(M.PC, 0x8000);
    EXPECT_EQ(M.TStates, 32 + 10 + 4 + 10 + 4 + 10);
}

TEST_F(ExecutionControlTest, RunWhileHaltedExecutesNothingAndReports) {
    Load({{0x00}, {0x76}});
    M.TStates = 77;
    M.PC = 0x8001;
    M.Halted = true;

    const RunResult r = Control.RunCode(Host);
    EXPECT_EQ(r.Steps, 0);
    ASSERT_EQ(Host.Reports.size(), 1u);
    EXPECT_EQ(Host.Reports[0].TStates, 77);
    EXPECT_EQ(M.PC, 0x8000);
    EXPECT_FALSE(M.Halted);
}

TEST_F(ExecutionControlTest, RunFromOutsideTheCodeExecutesOneInstruction) {
    Load({{0x00}, {0x76}});
    M.PC = 0x9000; // NOP there, and no line
    RunResult r = Control.RunCode(Host);
    EXPECT_EQ(r.End, RunEnd::LeftCode);
    EXPECT_EQ(r.Steps, 1);
    EXPECT_EQ(Host.Reports.at(0).TStates, 4);

    // ... unless that instruction lands inside the program.
    M.Memory[0x9000] = 0xC3;
    M.Memory[0x9001] = 0x00;
    M.Memory[0x9002] = 0x80;
    M.PC = 0x9000;
    r = Control.RunCode(Host);
    EXPECT_EQ(r.End, RunEnd::Halted);
    EXPECT_EQ(r.Steps, 3);
}

TEST_F(ExecutionControlTest, PollsAtTheHostsPaceAndHonoursTheStepLimit) {
    Load({{0xC3, 0x00, 0x80}});
    Host.Budget = 1000;

    const RunResult r = Control.RunCode(Host, 10000);
    EXPECT_EQ(r.End, RunEnd::StepLimit);
    EXPECT_EQ(r.Steps, 10000);
    EXPECT_EQ(Host.Polls, 10); // after instruction 1, 1001, ..., 9001
    EXPECT_FALSE(r.Reported);
    EXPECT_EQ(M.TStates, 100000); // not reset
}

TEST_F(ExecutionControlTest, StepLimitReachedOnTheHltStillEndsByItself) {
    Load({{0x00}, {0x76}});
    const RunResult r = Control.RunCode(Host, 2);
    EXPECT_EQ(r.End, RunEnd::Halted);
    EXPECT_TRUE(r.Reported);
    EXPECT_EQ(Host.Reports.at(0).TStates, 9);
}

TEST_F(ExecutionControlTest, StopArrivingWithTheHltSuppressesTheReport) {
    Load({{0x76}});
    Host.OnPoll = [&] { Control.Stop(); };
    const RunResult r = Control.RunCode(Host);
    EXPECT_FALSE(r.Reported);
    EXPECT_EQ(M.PC, 0x8000);
    EXPECT_TRUE(M.Halted); // nothing reset it
}

TEST_F(ExecutionControlTest, SlowRunFollowsEveryInstructionAndStopsOnTheHlt) {
    Load({{0x00}, {0x3E, 0x07}, {0x76}});

    const SlowRunResult r = Control.SlowRunCode(Host);
    EXPECT_FALSE(r.Stopped);
    EXPECT_EQ(r.Steps, 3);
    EXPECT_EQ(Host.Lines, (std::vector<int>{2, 3, 3}));
    EXPECT_EQ(Host.Processed, 3);
    EXPECT_TRUE(Host.Reports.empty());
    EXPECT_EQ(M.PC, 0x8003); // on the HLT, not reset
    EXPECT_EQ(M.TStates, 16);
    EXPECT_FALSE(M.Halted);
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"running", "regs", "ram", "regs", "ram", "regs",
                                                  "ram", "unselect", "ready"}));

    // A following Run executes the HLT again and reports the sum.
    Control.RunCode(Host);
    EXPECT_EQ(Host.Reports.at(0).TStates, 21);
    EXPECT_EQ(M.PC, 0x8000);
}

TEST_F(ExecutionControlTest, SlowRunEndsAtTheFirstAddressOutsideTheProgram) {
    Load({{0x00}, {0x00}});
    const SlowRunResult r = Control.SlowRunCode(Host);
    EXPECT_FALSE(r.Stopped);
    EXPECT_EQ(Host.Lines, (std::vector<int>{2, 0}));
    EXPECT_EQ(M.PC, 0x8002);
    EXPECT_EQ(M.TStates, 8);
    EXPECT_FALSE(M.Halted);
}

TEST_F(ExecutionControlTest, StopDuringSlowRunKeepsTheHighlight) {
    Load({{0x00}, {0xC3, 0x00, 0x80}});
    Host.OnProcess = [&] {
        if (Host.Processed == 3) {
            Control.Stop();
        }
    };
    const SlowRunResult r = Control.SlowRunCode(Host);
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(r.Steps, 3);
    EXPECT_EQ(Host.Lines.back(), 2);
    EXPECT_FALSE(M.Halted);
    EXPECT_EQ(M.PC, 0x8001);
    EXPECT_EQ(Host.Log.back(), "ready");
    EXPECT_EQ(std::count(Host.Log.begin(), Host.Log.end(), "unselect"), 0);
}

TEST_F(ExecutionControlTest, SlowRunWhileHaltedOnlyClearsIt) {
    Load({{0x76}});
    M.Halted = true;
    const SlowRunResult r = Control.SlowRunCode(Host);
    EXPECT_EQ(r.Steps, 0);
    EXPECT_FALSE(M.Halted);
    EXPECT_EQ(M.TStates, 0);
}

TEST_F(ExecutionControlTest, SingleStepThroughHltThenReports) {
    Load({{0x3E, 0x01}, {0x76}});
    Control.StopRequested = true; // ignored by Single Step

    EXPECT_EQ(Control.StepCode(Host), StepResult::Executed);
    EXPECT_EQ(Control.StepCode(Host), StepResult::Executed);
    EXPECT_TRUE(M.Halted);
    EXPECT_EQ(M.PC, 0x8002);
    EXPECT_EQ(Host.Lines, (std::vector<int>{2, 2}));
    EXPECT_TRUE(Host.Reports.empty());

    EXPECT_EQ(Control.StepCode(Host), StepResult::Reported);
    ASSERT_EQ(Host.Reports.size(), 1u);
    EXPECT_EQ(Host.Reports[0], (TimingReport{12, 0.33}));
    EXPECT_EQ(M.PC, 0x8000);
    EXPECT_EQ(M.TStates, 0);
    EXPECT_FALSE(M.Halted);
    EXPECT_EQ(std::count(Host.Log.begin(), Host.Log.end(), "running"), 0);
    EXPECT_EQ(std::count(Host.Log.begin(), Host.Log.end(), "ready"), 0);
}

TEST_F(ExecutionControlTest, SingleStepPastTheEndSetsHalted) {
    Load({{0x00}});
    Control.StepCode(Host);
    EXPECT_EQ(Host.Lines, (std::vector<int>{0}));
    EXPECT_TRUE(M.Halted);
    EXPECT_EQ(Control.StepCode(Host), StepResult::Reported);
    EXPECT_EQ(Host.Reports.at(0).TStates, 4);
}

TEST_F(ExecutionControlTest, ResetKeepsRegistersMemoryAndPorts) {
    Load({{0x76}});
    M.A = 1;
    M.CY = true;
    M.Memory[0x1234] = 0x56;
    M.Ports[0xFF] = 0x78;
    M.PC = 0x1234;
    M.SP = 0x2000;
    M.TStates = 99;
    M.Halted = true;

    Control.ResetCode(Host);
    EXPECT_EQ(M.PC, 0x8000);
    EXPECT_EQ(M.SP, 0xFFF0);
    EXPECT_EQ(M.TStates, 0);
    EXPECT_FALSE(M.Halted);
    EXPECT_EQ(M.A, 1);
    EXPECT_TRUE(M.CY);
    EXPECT_EQ(M.Memory[0x1234], 0x56);
    EXPECT_EQ(M.Ports[0xFF], 0x78);
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"regs"}));
}

// Breakpoints end a run before the instruction that holds one, like Stop
// (no report, no Reset) but with its line highlighted; a run never stops on
// the instruction it starts on.
TEST_F(ExecutionControlTest, RunStopsAheadOfABreakpointAndGoesOnFromIt) {
    Load({{0x00}, {0x00}, {0x3E, 0x07}, {0x76}});
    const std::uint16_t breakpoints[] = {0x8000, 0x8002};
    Control.SetBreakpoints(breakpoints);

    RunResult r = Control.RunCode(Host);
    EXPECT_EQ(r.End, RunEnd::Breakpoint);
    EXPECT_EQ(r.Steps, 2);
    EXPECT_FALSE(r.Reported);
    EXPECT_EQ(M.PC, 0x8002);
    EXPECT_EQ(M.TStates, 8);
    EXPECT_EQ(Host.Lines, (std::vector<int>{3}));
    EXPECT_EQ(Host.Log, (std::vector<std::string>{"running", "regs", "ram", "ready"}));

    r = Control.RunCode(Host); // from the breakpoint on, to the HLT
    EXPECT_EQ(r.End, RunEnd::Halted);
    EXPECT_EQ(r.Steps, 2);
    ASSERT_EQ(Host.Reports.size(), 1u);
    EXPECT_EQ(Host.Reports[0].TStates, 8 + 7 + 5);
}

TEST_F(ExecutionControlTest, BreakpointInALoopEndsEveryPassAndCanBeSetDuringARun) {
    Load({{0x3C}, {0x00}, {0xC3, 0x00, 0x80}}); // INR A / NOP / JMP 8000h
    Host.Budget = 1000;
    Host.OnPoll = [&] {
        if (Host.Polls == 2) {
            const std::uint16_t at[] = {0x8001};
            Control.SetBreakpoints(at);
        }
    };
    RunResult r = Control.RunCode(Host);
    EXPECT_EQ(r.End, RunEnd::Breakpoint);
    EXPECT_EQ(M.PC, 0x8001);
    const std::uint8_t passes = M.A;
    for (int i = 1; i <= 3; ++i) {
        r = Control.RunCode(Host);
        EXPECT_EQ(r.End, RunEnd::Breakpoint);
        EXPECT_EQ(r.Steps, 3);
        EXPECT_EQ(M.A, passes + i);
    }
    Control.SetBreakpoints({});
    EXPECT_EQ(Control.Stops()[0x8001], 0);
    EXPECT_TRUE(Host.Reports.empty());
}

// Step Over's stop: the address after the call, counted only once SP is back
// at its level, so a recursive call that passes there deeper down goes on.
// The level holds round the 64 KiB circle, as a stack near 0000h needs.
TEST_F(ExecutionControlTest, TemporaryStopWaitsForTheStackLevel) {
    // 8000 DCR B / 8001 CNZ 8000h / 8004 RET: recursion while B counts down.
    Load({{0x05}, {0xC4, 0x00, 0x80}, {0xC9}});
    for (const std::uint16_t sp : {std::uint16_t{0xFFF0}, std::uint16_t{0x0004}}) {
        M.PC = 0x8001;
        M.SP = sp;
        M.B = 3;
        M.Z = false;
        const std::uint16_t after[] = {0x8004};
        RunRequest request;
        request.TemporaryStops = after;
        request.TemporaryStopLevel = sp;
        NoRunObserver none;
        const RunResult r = Control.RunCode(Host, request, none);
        EXPECT_EQ(r.End, RunEnd::TemporaryStop) << sp;
        EXPECT_EQ(r.Steps, 10) << sp; // three calls, three decrements, a failed call, three returns
        EXPECT_EQ(M.PC, 0x8004) << sp;
        EXPECT_EQ(M.SP, sp) << sp;
        EXPECT_EQ(Control.Stops()[0x8004], 0) << "the stop is for one run only";
    }
    // Without a level the first arrival stops.
    M.PC = 0x8001;
    M.B = 3;
    M.Z = false;
    const std::uint16_t after[] = {0x8004};
    RunRequest request;
    request.TemporaryStops = after;
    NoRunObserver none;
    EXPECT_EQ(Control.RunCode(Host, request, none).Steps, 7);
}

// Step Out: the first return that leaves the subroutine, past the returns of
// the calls it makes and its conditional returns that do not return.
TEST_F(ExecutionControlTest, ReturnAboveEndsWhenTheSubroutineReturns) {
    // 8000 CALL 8004h / 8003 HLT / 8004 CALL 8009h / 8007 RZ / 8008 RET / 8009 RET
    Load({{0xCD, 0x04, 0x80}, {0x76}, {0xCD, 0x09, 0x80}, {0xC8}, {0xC9}, {0xC9}});
    M.PC = 0x8004; // inside the first call
    M.SP = 0xFFEE;
    M.Memory[0xFFEE] = 0x03;
    M.Memory[0xFFEF] = 0x80;
    M.Z = false;
    RunRequest request;
    request.ReturnAbove = M.SP;
    NoRunObserver none;
    const RunResult r = Control.RunCode(Host, request, none);
    EXPECT_EQ(r.End, RunEnd::Returned);
    EXPECT_EQ(r.Steps, 4); // CALL, RET inside, RZ not taken, RET
    EXPECT_EQ(M.PC, 0x8003);
    EXPECT_EQ(M.SP, 0xFFF0);
    EXPECT_FALSE(r.Reported);
    EXPECT_EQ(Host.Lines, (std::vector<int>{2}));
}

// The observer sees every poll, before and after the host's events, with
// the count so far; what it changes there is what the run goes on with. Run
// tells it the end of its loop too, before the report's Reset.
TEST_F(ExecutionControlTest, ObserverIsCalledAroundEveryPoll) {
    struct Recorder {
        std::vector<std::int64_t> Before, After, Ended;
        std::uint16_t PCAtEnd = 0;
        void BeforePoll(MachineState&, std::int64_t steps) { Before.push_back(steps); }
        void AfterPoll(MachineState& machine, std::int64_t steps) {
            After.push_back(steps);
            machine.B = 0x77; // an edit made during the poll
        }
        void RunEnded(MachineState& machine, std::int64_t steps) {
            Ended.push_back(steps);
            PCAtEnd = machine.PC;
        }
    } recorder;
    Load({{0xC3, 0x00, 0x80}});
    Host.Budget = 100;
    RunRequest request;
    request.StepLimit = 250;
    const RunResult r = Control.RunCode(Host, request, recorder);
    EXPECT_EQ(r.Steps, 250);
    EXPECT_EQ(recorder.Before, (std::vector<std::int64_t>{1, 101, 201}));
    EXPECT_EQ(recorder.After, recorder.Before);
    EXPECT_EQ(recorder.Ended, (std::vector<std::int64_t>{250}));
    EXPECT_EQ(M.B, 0x77);

    recorder = {};
    Load({{0x00}, {0x00}, {0x76}});
    Control.RunCode(Host, RunRequest{}, recorder);
    EXPECT_EQ(recorder.Ended, (std::vector<std::int64_t>{3}));
    EXPECT_EQ(recorder.PCAtEnd, 0x8002); // on the HLT: the Reset comes after
    EXPECT_EQ(M.PC, 0x8000);

    recorder = {};
    Load({{0x00}, {0x76}});
    Control.SlowRunCode(Host, recorder);
    EXPECT_EQ(recorder.Before, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(ExecutionControlTest, SlowRunStopsAheadOfABreakpointKeepingTheHighlight) {
    Load({{0x00}, {0x00}, {0x00}, {0x76}});
    const std::uint16_t breakpoints[] = {0x8000, 0x8002};
    Control.SetBreakpoints(breakpoints);
    const SlowRunResult r = Control.SlowRunCode(Host);
    EXPECT_TRUE(r.AtBreakpoint);
    EXPECT_FALSE(r.Stopped);
    EXPECT_EQ(r.Steps, 2);
    EXPECT_EQ(M.PC, 0x8002);
    EXPECT_FALSE(M.Halted);
    EXPECT_EQ(Host.Lines, (std::vector<int>{2, 3}));
    EXPECT_EQ(std::count(Host.Log.begin(), Host.Log.end(), "unselect"), 0);
}

// The stop map follows LineMap after an assembly and keeps the breakpoints.
TEST_F(ExecutionControlTest, StopMapFollowsLineMapAndBreakpoints) {
    Load({{0x00}, {0x76}});
    const std::uint16_t breakpoints[] = {0x8001, 0x9000};
    Control.SetBreakpoints(breakpoints);
    EXPECT_EQ(Control.Stops()[0x8000], 0);
    EXPECT_EQ(Control.Stops()[0x8001], StopBreakpoint);
    EXPECT_EQ(Control.Stops()[0x8002], StopOutsideCode);
    EXPECT_EQ(Control.Stops()[0x9000], StopOutsideCode | StopBreakpoint);

    Sim->Assembler.LineMap[0x8002] = 3; // a longer program assembled
    Control.LineMapChanged();
    EXPECT_EQ(Control.Stops()[0x8002], 0);
    EXPECT_EQ(Control.Stops()[0x8001], StopBreakpoint);
}

} // namespace
} // namespace pelmora

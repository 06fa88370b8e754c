// SPDX-License-Identifier: GPL-3.0-or-later
// The whole documented 8085 through the run commands: interrupts raised
// during polls, vectors filled in by the program, the debugger's Step Over.

#include "assembler/AssemblyText.h"
#include "control/ExecutionControl.h"
#include "control/FakeHost.h"
#include "control/InterruptInputs.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// The interrupt-driven counter of examples/19: B counts RST 7.5 edges, the
// main loop ends at 3.
const std::vector<std::string> Counter = {
    "        MVI A,C3",   // 8000
    "        STA 003C",   // 8002
    "        LXI H,8018", // 8005
    "        SHLD 003D",  // 8008
    "        MVI A,0B",   // 800B
    "        SIM",        // 800D
    "        EI",         // 800E
    "        MVI B,00",   // 800F
    "LOOP:",
    "        MOV A,B",  // 8011
    "        CPI 03",   // 8012
    "        JNZ LOOP", // 8014
    "        HLT",      // 8017
    "        INR B",    // 8018
    "        EI",       // 8019
    "        RET",      // 801A
};

class InterruptRunTest : public ::testing::Test {
protected:
    void Assemble(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        SetFullInstructionSet(M, true);
        LabelSplit split;
        ASSERT_TRUE(AssembleEditorText(text, M, Sim->Assembler, split))
            << Sim->Assembler.AsmErrorMessage;
        Control.LineMapChanged();
    }

    std::unique_ptr<Simulator> Sim = std::make_unique<Simulator>();
    MachineState& M = Sim->Machine;
    ExecutionControl Control{*Sim};
    FakeHost Host{*Sim};
};

TEST_F(InterruptRunTest, RunTakesEdgesRaisedDuringPollsThroughTheProgramsVector) {
    Assemble(Counter);
    Host.Budget = 7;
    Host.OnPoll = [this] {
        if (Host.Polls % 5 == 0)
            RaiseInterrupt(M, InterruptInput::Rst75);
    };
    const RunResult r = Control.RunCode(Host);
    EXPECT_EQ(r.End, RunEnd::Halted);
    EXPECT_TRUE(r.Reported);
    EXPECT_EQ(M.B, 3);
    EXPECT_EQ(M.Int.TakenCount, 3u);
    EXPECT_EQ(M.Int.LastTaken, SourceRst75);
    EXPECT_GE(M.Int.LastTakenAt, 0x8011); // in the main loop
    EXPECT_LE(M.Int.LastTakenAt, 0x8017);
    EXPECT_FALSE(M.Int.IE) << "Reset after the report";
}

// Slow Run and Single Step follow the program into the vector and on.
TEST_F(InterruptRunTest, SteppingGoesThroughTheVectorWithoutEndingTheProgram) {
    Assemble(Counter);
    for (int i = 0; i < 12; ++i)
        Control.StepCode(Host);
    RaiseInterrupt(M, InterruptInput::Rst75);
    Control.StepCode(Host);
    EXPECT_EQ(M.PC, 0x003C);
    EXPECT_FALSE(M.Halted);
    Control.StepCode(Host);
    EXPECT_EQ(M.PC, 0x8018);
}

// RST 1 to a restart address that holds nothing ends the program there, as
// a trainer's return to its monitor does.
TEST_F(InterruptRunTest, RstToAnEmptyRestartAddressEndsTheRun) {
    Assemble({"        MVI A,05", "        RST 1"});
    const RunResult r = Control.RunCode(Host);
    EXPECT_EQ(r.End, RunEnd::LeftCode);
    EXPECT_EQ(Host.PcAtReport, 0x0008);
    ASSERT_EQ(Host.Reports.size(), 1u);
    EXPECT_EQ(Host.Reports[0].TStates, 7 + 12);
}

// Step Over treats RST n as a call, and so an interrupt about to be taken:
// both run their handler and stop where they return to.
TEST_F(InterruptRunTest, StepOverRunsRstAndInterruptHandlersWhole) {
    Assemble({"        RST 2", "        NOP", "        NOP"});
    M.Memory[0x0010] = 0x3C; // INR A
    M.Memory[0x0011] = 0xC9; // RET
    DebugResult d = Control.StepOverCode(Host);
    EXPECT_EQ(d.End, DebugEnd::Reached);
    EXPECT_EQ(M.PC, 0x8001);
    EXPECT_EQ(M.A, 1);

    M.Memory[0x0024] = 0x3C;
    M.Memory[0x0025] = 0xC9;
    RaiseInterrupt(M, InterruptInput::Trap);
    d = Control.StepOverCode(Host);
    EXPECT_EQ(d.End, DebugEnd::Reached);
    EXPECT_EQ(M.PC, 0x8001) << "back where the TRAP came in";
    EXPECT_EQ(M.A, 2);
}

// With the option off nothing of it exists: inputs are ignored, the
// mnemonics refused.
TEST_F(InterruptRunTest, OptionOffIgnoresInputsAndRefusesTheMnemonics) {
    SetFullInstructionSet(M, false);
    RaiseInterrupt(M, InterruptInput::Trap);
    EXPECT_TRUE(M.Int == InterruptState{});
    LabelSplit split;
    EXPECT_FALSE(AssembleEditorText("EI\r\n", M, Sim->Assembler, split));
}

} // namespace
} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
// Watch conditions ending a run at the instruction that made them true.
#include "control/ExecutionControl.h"
#include "control/FakeHost.h"

#include <gtest/gtest.h>
#include <memory>

namespace pelmora {
namespace {

// MVI B,00; loop: INR B; MOV A,B; STA 9000; CPI 0A; JNZ loop; HLT
// (one instruction per line from 8000h, lines from 1).
class ConditionRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<std::vector<std::uint8_t>> program = {
            {0x06, 0x00},       {0x04}, {0x78}, {0x32, 0x00, 0x90}, {0xFE, 0x0A},
            {0xC2, 0x02, 0x80}, {0x76}};
        std::uint16_t addr = 0x8000;
        std::int16_t line = 1;
        for (const auto& instr : program) {
            Sim->Assembler.LineMap[addr] = line++;
            for (const auto b : instr)
                Sim->Machine.Memory[addr++] = b;
        }
        Sim->Machine.ResetForRun();
        Control.LineMapChanged();
        Host.Budget = 1000; // a condition must stop the run inside a burst
    }
    void Watch(std::initializer_list<const char*> texts) {
        std::vector<pelmora::Watch> watches;
        for (const char* text : texts)
            watches.push_back(*ParseWatch(text, nullptr).Parsed);
        Conditions.Set(std::move(watches));
        Control.SetConditions(&Conditions);
    }

    std::unique_ptr<Simulator> Sim = std::make_unique<Simulator>();
    MachineState& M = Sim->Machine;
    ExecutionControl Control{*Sim};
    FakeHost Host{*Sim};
    WatchConditions Conditions;
};

TEST_F(ConditionRunTest, StopsAfterTheInstructionThatMadeItTrue) {
    Watch({"[9000h] = 05"});
    RunResult r = Control.RunCode(Host);
    EXPECT_EQ(r.End, RunEnd::Condition);
    EXPECT_EQ(M.Memory[0x9000], 0x05);
    EXPECT_EQ(M.PC, 0x8007); // the CPI after the STA
    EXPECT_EQ(r.Steps, 1 + 4 * 5 + 3);
    EXPECT_TRUE(Host.Reports.empty());
    EXPECT_EQ(Host.Lines.back(), 5);
    EXPECT_EQ(ConditionText(*Conditions.Met()), "[9000h] = 05");
    // Run goes on to the end: the condition holds no longer after the next STA.
    r = Control.RunCode(Host);
    EXPECT_EQ(r.End, RunEnd::Halted);
    EXPECT_EQ(Host.Reports.size(), 1U);
}

TEST_F(ConditionRunTest, TheFirstOfSeveralToBecomeTrueStopsEveryRunKind) {
    Watch({"B = 07", "A = 03"});
    EXPECT_EQ(Control.RunCode(Host).End, RunEnd::Condition);
    EXPECT_EQ(ConditionText(*Conditions.Met()), "A = 03");
    EXPECT_EQ(M.PC, 0x8004);
    EXPECT_EQ(M.B, 3);
    // Run to Cursor stops at the condition before its address.
    const DebugResult toCursor = Control.RunToCursorCode(Host, 0x800C);
    EXPECT_EQ(toCursor.End, DebugEnd::Condition);
    EXPECT_EQ(ConditionText(*Conditions.Met()), "B = 07");
    EXPECT_EQ(M.PC, 0x8003);
}

TEST_F(ConditionRunTest, NoConditionsOrAnEmptySetTestNothing) {
    Watch({});
    EXPECT_EQ(Control.RunCode(Host).End, RunEnd::Halted);
    Control.SetConditions(nullptr);
    EXPECT_EQ(Control.RunCode(Host).End, RunEnd::Halted);
    EXPECT_EQ(Host.Reports.size(), 2U);
}

} // namespace
} // namespace pelmora

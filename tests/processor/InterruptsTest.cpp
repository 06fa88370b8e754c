// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/Interrupts.h"

#include "processor/Burst.h"
#include "processor/Executor.h"
#include "processor/InstructionSet.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace pelmora {
namespace {

// A machine with the full set on, code at 8000h, SP at FFF0h.
std::unique_ptr<MachineState> FullMachine(std::vector<std::uint8_t> code) {
    auto m = std::make_unique<MachineState>();
    m->Int.Full = true;
    m->PC = 0x8000;
    m->SP = 0xFFF0;
    for (std::size_t i = 0; i < code.size(); ++i)
        m->Memory[0x8000 + i] = code[i];
    return m;
}

// Each case runs both ways: one ExecuteInstruction per step, and the bursts.
enum class Path { Steps, Bursts };

void Advance(MachineState& m, int steps, Path path) {
    if (path == Path::Bursts) {
        ExecuteSteps(m, steps);
        return;
    }
    for (int i = 0; i < steps; ++i)
        ExecuteInstruction(m);
}

class BothPaths : public testing::TestWithParam<Path> {};

TEST_P(BothPaths, RstPushesTheNextAddressAndJumpsToItsVector) {
    for (int n = 0; n < 8; ++n) {
        auto m = FullMachine({static_cast<std::uint8_t>(0xC7 | n << 3)});
        Advance(*m, 1, GetParam());
        EXPECT_EQ(m->PC, n * 8) << "RST " << n;
        EXPECT_EQ(m->SP, 0xFFEE);
        EXPECT_EQ(m->Memory[0xFFEE], 0x01); // 8001h, low byte first
        EXPECT_EQ(m->Memory[0xFFEF], 0x80);
        EXPECT_EQ(m->TStates, 12);
    }
}

// EI lets nothing in before the instruction after it has run: EI; RET
// returns first. DI at once.
TEST_P(BothPaths, EiWaitsOneInstructionDiActsAtOnce) {
    auto m = FullMachine({0xFB, 0xC9}); // EI; RET to 9000h
    m->SP = 0xFFEE;
    m->Memory[0xFFEE] = 0x00;
    m->Memory[0xFFEF] = 0x90;
    m->Int.M75 = false;
    m->Int.Latch75 = true;
    Advance(*m, 1, GetParam());
    EXPECT_FALSE(m->Int.IE);
    EXPECT_EQ(m->TStates, 4);
    Advance(*m, 1, GetParam());
    EXPECT_EQ(m->PC, 0x9000) << "RET ran before the interrupt";
    EXPECT_TRUE(m->Int.IE);
    Advance(*m, 1, GetParam());
    EXPECT_EQ(m->PC, 0x003C);
    EXPECT_EQ(m->Memory[0xFFEE], 0x00); // 9000h pushed where the return address was
    EXPECT_EQ(m->Memory[0xFFEF], 0x90);
    EXPECT_FALSE(m->Int.IE);
    EXPECT_FALSE(m->Int.Latch75);
    EXPECT_EQ(m->TStates, 4 + 10 + 12);
    EXPECT_EQ(m->Int.LastTaken, SourceRst75);
    EXPECT_EQ(m->Int.LastTakenAt, 0x9000);

    auto d = FullMachine({0xFB, 0xF3, 0x00, 0x00}); // EI; DI: never enabled
    d->Int.Trap = false;
    d->Int.Level55 = true;
    d->Int.M55 = false;
    Advance(*d, 4, GetParam());
    EXPECT_EQ(d->PC, 0x8004);
    EXPECT_FALSE(d->Int.IE);
}

TEST_P(BothPaths, PriorityTrapThenRst75Rst65Rst55Intr) {
    auto m = FullMachine({0x00});
    m->Int.IE = true;
    m->Int.M75 = m->Int.M65 = m->Int.M55 = false;
    m->Int.Trap = m->Int.Latch75 = m->Int.Level65 = m->Int.Level55 = m->Int.Intr = true;
    m->Int.IntrRst = 3;
    const std::uint16_t order[] = {0x0024, 0x003C, 0x0034, 0x002C, 0x0018};
    for (const std::uint16_t vector : order) {
        m->Int.IE = true; // each handler's EI, without its wait
        Advance(*m, 1, GetParam());
        EXPECT_EQ(m->PC, vector);
        // Levels stay held: drop each once it has been served.
        if (vector == 0x0034)
            m->Int.Level65 = false;
        if (vector == 0x002C)
            m->Int.Level55 = false;
    }
    EXPECT_EQ(m->Int.TakenCount, 5u);
}

TEST_P(BothPaths, TrapIgnoresIeAndMasksOthersNeedBoth) {
    auto m = FullMachine({0x00, 0x00});
    m->Int.Trap = true;
    Advance(*m, 1, GetParam());
    EXPECT_EQ(m->PC, 0x0024);
    EXPECT_FALSE(m->Int.Trap);

    auto masked = FullMachine({0x00, 0x00, 0x00});
    masked->Int.IE = true;
    masked->Int.Latch75 = true; // M7.5 set at reset
    masked->Int.Level65 = true;
    masked->Int.M65 = true;
    masked->Int.Intr = false;
    Advance(*masked, 2, GetParam());
    EXPECT_EQ(masked->PC, 0x8002);
    EXPECT_TRUE(masked->Int.Latch75) << "a masked edge stays latched";

    auto off = FullMachine({0x00});
    off->Int.Latch75 = true;
    off->Int.M75 = false; // IE off
    Advance(*off, 1, GetParam());
    EXPECT_EQ(off->PC, 0x8001);
}

// RIM: SID I7.5 I6.5 I5.5 IE M7.5 M6.5 M5.5, one bit at a time.
TEST_P(BothPaths, RimReadsEveryBit) {
    struct Row {
        void (*Set)(InterruptState&);
        std::uint8_t A;
    };
    const Row rows[] = {
        {[](InterruptState& s) { s.M75 = s.M65 = s.M55 = false; }, 0x00},
        {[](InterruptState& s) { s.SID = true; }, 0x80},
        {[](InterruptState& s) { s.Latch75 = true; }, 0x40},
        {[](InterruptState& s) { s.Level65 = true; }, 0x20},
        {[](InterruptState& s) { s.Level55 = true; }, 0x10},
        {[](InterruptState& s) { s.EnablePending = true; }, 0x08},
        {[](InterruptState& s) { s.M75 = true; }, 0x04},
        {[](InterruptState& s) { s.M65 = true; }, 0x02},
        {[](InterruptState& s) { s.M55 = true; }, 0x01},
    };
    for (const Row& row : rows) {
        auto m = FullMachine({0x20});
        m->Int.M75 = m->Int.M65 = m->Int.M55 = false;
        row.Set(m->Int);
        Advance(*m, 1, GetParam());
        EXPECT_EQ(m->A, row.A);
        EXPECT_EQ(m->TStates, 4);
        EXPECT_EQ(m->PC, 0x8001);
    }
}

// SIM: SOD SOE - R7.5 MSE M7.5 M6.5 M5.5.
TEST_P(BothPaths, SimWritesOnlyWhatItsEnableBitsAllow) {
    struct Row {
        std::uint8_t A;
        bool M75, M65, M55, Latch75, SOD;
    };
    // Before each: all masks set, the 7.5 latch set, SOD low.
    const Row rows[] = {
        {0x00, true, true, true, true, false},    // nothing enabled
        {0x07, true, true, true, true, false},    // mask bits without MSE
        {0x08, false, false, false, true, false}, // MSE: all unmasked
        {0x0D, true, false, true, true, false},   // MSE: 7.5 and 5.5 masked
        {0x10, true, true, true, false, false},   // reset the 7.5 latch
        {0x80, true, true, true, true, false},    // SOD bit without SOE
        {0xC0, true, true, true, true, true},     // SOE: SOD high
    };
    for (const Row& row : rows) {
        auto m = FullMachine({0x30});
        m->Int.Latch75 = true;
        m->A = row.A;
        Advance(*m, 1, GetParam());
        EXPECT_EQ(m->Int.M75, row.M75) << int(row.A);
        EXPECT_EQ(m->Int.M65, row.M65) << int(row.A);
        EXPECT_EQ(m->Int.M55, row.M55) << int(row.A);
        EXPECT_EQ(m->Int.Latch75, row.Latch75) << int(row.A);
        EXPECT_EQ(m->Int.SOD, row.SOD) << int(row.A);
        EXPECT_EQ(m->TStates, 4);
    }
}

TEST_P(BothPaths, IntrJumpsToTheRstTheDeviceSupplies) {
    auto m = FullMachine({0x00});
    m->Int.IE = true;
    m->Int.Intr = true;
    m->Int.IntrRst = 5;
    Advance(*m, 1, GetParam());
    EXPECT_EQ(m->PC, 0x0028);
    EXPECT_FALSE(m->Int.Intr);
}

TEST_P(BothPaths, UndocumentedOpcodesStillChangeNothing) {
    for (const std::uint8_t op : {0x08, 0x10, 0x18, 0x28, 0x38, 0xCB, 0xD9, 0xDD, 0xED, 0xFD}) {
        auto m = FullMachine({op});
        m->Int.EnablePending = true;
        const auto before = std::make_unique<MachineState>(*m);
        Advance(*m, 2, GetParam());
        EXPECT_TRUE(*m == *before) << int(op);
    }
}

INSTANTIATE_TEST_SUITE_P(Interrupts, BothPaths, testing::Values(Path::Steps, Path::Bursts));

TEST(Interrupts, OptionOffTheInputsAndOpcodesDoNothing) {
    auto m = FullMachine({0xFB, 0x00, 0xC7});
    m->Int.Full = false;
    m->Int.IE = true;
    m->Int.Trap = true;
    const auto before = std::make_unique<MachineState>(*m);
    ExecuteInstruction(*m);
    EXPECT_TRUE(*m == *before) << "EI";
    EXPECT_EQ(StepChangesNothing(*m), true);
}

// A burst with nothing acceptable pending runs its whole length: no
// acknowledge, no early end.
TEST(Interrupts, MaskedInputsLeaveTheBurstWhole) {
    auto m = FullMachine({0xC3, 0x00, 0x80}); // JMP 8000h
    m->Int.Latch75 = true;
    m->Int.Level55 = true;
    m->Int.IE = true; // masks set
    const BurstResult r = RunBurst(*m, 1000, NoStops());
    EXPECT_EQ(r.Steps, 1000);
    EXPECT_EQ(r.End, BurstEnd::Count);
    EXPECT_EQ(m->PC, 0x8000);
}

// Random programs over the whole set, RST, EI, DI, RIM and SIM often, with
// inputs raised between stretches as a poll would: the bursts and one
// ExecuteInstruction per step end in the same state.
TEST(Interrupts, BurstsMatchSingleStepsWithInputsRaised) {
    std::mt19937 random(85);
    std::vector<std::uint8_t> opcodes;
    for (int op = 0; op < 256; ++op)
        if (FullOpcodeTable[op].Implemented && op != 0x76)
            opcodes.push_back(static_cast<std::uint8_t>(op));
    for (const std::uint8_t op : {0xFB, 0xFB, 0xFB, 0x30, 0x30, 0x20, 0xF3})
        opcodes.push_back(op);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(opcodes.size()) - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int p = 0; p < 100; ++p) {
        auto fast = std::make_unique<MachineState>();
        for (auto& b : fast->Memory)
            b = opcodes[static_cast<std::size_t>(pick(random))];
        fast->Int.Full = true;
        fast->A = static_cast<std::uint8_t>(byte(random));
        fast->PC = static_cast<std::uint16_t>(byte(random) << 8 | byte(random));
        fast->SP = static_cast<std::uint16_t>(byte(random) << 8 | byte(random));
        auto slow = std::make_unique<MachineState>(*fast);
        for (int stretch = 0; stretch < 20; ++stretch) {
            const int steps = 1 + byte(random) % 64;
            ExecuteSteps(*fast, steps);
            for (int i = 0; i < steps; ++i)
                ExecuteInstruction(*slow);
            ASSERT_TRUE(*fast == *slow) << "program " << p << " stretch " << stretch;
            const int input = byte(random) % 6;
            for (MachineState* m : {fast.get(), slow.get()}) {
                InterruptState& s = m->Int;
                (input == 0   ? s.Trap
                 : input == 1 ? s.Latch75
                 : input == 2 ? s.Level65
                 : input == 3 ? s.Level55
                 : input == 4 ? s.Intr
                              : s.SID) = true;
            }
        }
    }
}

} // namespace
} // namespace pelmora

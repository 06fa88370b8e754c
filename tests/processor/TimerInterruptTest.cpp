// SPDX-License-Identifier: GPL-3.0-or-later
// A timer on the ports that interrupts the processor: each rise of its OUT0
// latched into RST 7.5 or TRAP at the instruction it falls in, whether the
// run goes by single steps or by bursts.

#include "devices/Pit8253.h"
#include "processor/Burst.h"
#include "processor/Executor.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace pelmora {
namespace {

// Counter 0 in mode 2 with a count of 100 (a rise every 200 T-states at
// the default divider), RST 7.5 unmasked, then a loop; the handler at 003Ch
// (and at TRAP's 0024h) counts in DE.
const std::vector<std::uint8_t> Program = {
    0x3E, 0x34,       // MVI A,34   counter 0, LSB then MSB, mode 2
    0xD3, 0x87,       // OUT 87
    0x3E, 0x64,       // MVI A,64
    0xD3, 0x84,       // OUT 84
    0x3E, 0x00,       // MVI A,00
    0xD3, 0x84,       // OUT 84
    0x3E, 0x0B,       // MVI A,0B   SIM: RST 7.5 unmasked
    0x30,             // SIM
    0xFB,             // EI
    0xC3, 0x10, 0x80, // JMP 8010
};

std::unique_ptr<MachineState> TimerMachine(InterruptLine line, bool full = true) {
    auto m = std::make_unique<MachineState>();
    m->Int.Full = full;
    m->ResetForRun();
    std::copy(Program.begin(), Program.end(), m->Memory.begin() + 0x8000);
    for (const std::uint16_t handler : {0x003C, 0x0024}) {
        m->Memory[handler] = 0x13;     // INX D
        m->Memory[handler + 1] = 0xFB; // EI
        m->Memory[handler + 2] = 0xC9; // RET
    }
    auto pit = std::make_unique<Pit8253>(0x84);
    pit->WireOut0(line);
    EXPECT_EQ(m->Devices.Attach(std::move(pit), m->TStates), "");
    return m;
}

int Count(const MachineState& m) {
    return m.D << 8 | m.E;
}

TEST(TimerInterrupt, EveryRiseIsTakenAtTheSameInstructionBySingleStepsAndByBursts) {
    for (const InterruptLine line : {InterruptLine::Rst75, InterruptLine::Trap}) {
        auto stepped = TimerMachine(line);
        auto burst = TimerMachine(line);
        constexpr int steps = 20000;
        for (int i = 0; i < steps; ++i)
            ExecuteInstruction(*stepped);
        ExecuteSteps(*burst, steps);
        EXPECT_TRUE(*stepped == *burst);
        EXPECT_EQ(stepped->TStates, burst->TStates);
        EXPECT_EQ(Count(*stepped), Count(*burst));
        // A rise every 200 T-states from the load on; the handler takes its
        // 12 + 6 + 4 + 10 T-states within the period, so none is lost.
        EXPECT_NEAR(Count(*burst), static_cast<double>(burst->TStates) / 200, 1);
        EXPECT_GT(Count(*burst), 500);
    }
}

TEST(TimerInterrupt, AnUnwiredTimerOrTheClassicSetInterruptsNothing) {
    auto unwired = TimerMachine(InterruptLine::None);
    ExecuteSteps(*unwired, 5000);
    EXPECT_EQ(Count(*unwired), 0);
    EXPECT_FALSE(unwired->Int.Latch75);

    // The classic set has no SIM or EI: its loop runs on, the timer counts,
    // and RST 7.5 is no input it has.
    auto classic = TimerMachine(InterruptLine::Rst75, false);
    classic->Memory[0x800E] = 0x00; // NOP for SIM
    classic->Memory[0x800F] = 0x00; // NOP for EI
    ExecuteSteps(*classic, 5000);
    EXPECT_EQ(Count(*classic), 0);
    EXPECT_FALSE(classic->Int.Latch75);
    EXPECT_GE(classic->PC, 0x8010);
}

// An OUT that starts the count ends the burst it is in, so a long burst
// still sees the first rise in time.
TEST(TimerInterrupt, ACountStartedInTheMiddleOfABurstInterruptsInTime) {
    auto m = TimerMachine(InterruptLine::Rst75);
    auto stepped = TimerMachine(InterruptLine::Rst75);
    // EI and SIM first, the timer afterwards.
    for (auto* s : {m.get(), stepped.get()}) {
        const std::vector<std::uint8_t> code = {0x3E, 0x0B, 0x30, 0xFB, 0x3E, 0x34, 0xD3,
                                                0x87, 0x3E, 0x64, 0xD3, 0x84, 0x3E, 0x00,
                                                0xD3, 0x84, 0xC3, 0x10, 0x80};
        std::copy(code.begin(), code.end(), s->Memory.begin() + 0x8000);
    }
    EXPECT_EQ(RunBurst(*m, 3000, NoStops()).Steps, 3000);
    for (int i = 0; i < 3000; ++i)
        ExecuteInstruction(*stepped);
    EXPECT_TRUE(*m == *stepped);
    EXPECT_GT(Count(*m), 0);
}

} // namespace
} // namespace pelmora

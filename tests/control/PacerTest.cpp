// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/Pacer.h"

#include "control/ExecutionControl.h"
#include "control/FakeHost.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace pelmora {
namespace {

TEST(PacerTest, WaitsUntilTheTStatesAreDueCountedFromTheStart) {
    Pacer pacer(1000); // a T-state a millisecond
    // Count and clock both start away from zero, so the values below hold only if each is taken
    // relative to this pair.
    pacer.Start(500, 7'000'000);
    EXPECT_EQ(pacer.WaitNs(500, 7'000'000), 0);
    EXPECT_EQ(pacer.WaitNs(510, 7'000'000), 10'000'000);
    // A late wake-up is not carried on: 520 is due 20 ms after the start.
    EXPECT_EQ(pacer.WaitNs(520, 18'000'000), 9'000'000);
    // 520 was due at 27 ms, so this call is 13 ms late; it waits nothing, yet the anchor stays.
    EXPECT_EQ(pacer.WaitNs(520, 40'000'000), 0);
    EXPECT_EQ(pacer.SimulatedNs(520), 20'000'000);
    EXPECT_EQ(pacer.RealNs(40'000'000), 33'000'000);
    EXPECT_EQ(pacer.Restarts(), 0);
}

TEST(PacerTest, FarBehindTakesANewAnchorInsteadOfRacing) {
    Pacer pacer(1000);
    pacer.Start(0, 0);
    // 10 T-states due at 10 ms; the run got there only at 1 s.
    EXPECT_EQ(pacer.WaitNs(10, 1'000'000'000), 0);
    // 990 ms behind moves the anchor to 10 T-states at 1 s, which makes 15 due 5 ms later.
    EXPECT_EQ(pacer.Restarts(), 1);
    // From there on the clock holds again.
    EXPECT_EQ(pacer.WaitNs(15, 1'000'000'000), 5'000'000);
}

TEST(PacerTest, ACountThatWentBackPacesFromThere) {
    Pacer pacer(100);
    pacer.Start(1000, 0);
    // The count falls below its anchor of 1000. The call waits nothing and anchors at 0 T-states
    // and 5 ms, so the next T-state is due 10 ms on.
    EXPECT_EQ(pacer.WaitNs(0, 5'000'000), 0);
    EXPECT_EQ(pacer.WaitNs(1, 5'000'000), 10'000'000);
}

TEST(PacerTest, ANewRatePacesFromWhereTheRunIs) {
    Pacer pacer(1000);
    pacer.Start(0, 0);
    EXPECT_EQ(pacer.WaitNs(10, 10'000'000), 0);
    // T-states already run keep the 10 ms they took at the old rate. Recounting all 11 at 10 Hz
    // would give 1.1 s instead of 110 ms.
    pacer.SetHz(10);
    EXPECT_EQ(pacer.WaitNs(10, 10'000'000), 0);
    EXPECT_EQ(pacer.WaitNs(11, 10'000'000), 100'000'000);
    // 10 T-states at 1 kHz, then one at 10 Hz.
    EXPECT_EQ(pacer.SimulatedNs(11), 110'000'000);
}

TEST(PacerTest, ASliceIsAboutAMillisecondOfShortInstructions) {
    // A slice counts instructions of 4 T-states: 3,072,000 / 1000 / 4 = 768. At 10 Hz that comes
    // to less than one, so one is the least.
    EXPECT_EQ(Pacer(RealTimeHz).Slice(), 768);
    EXPECT_EQ(Pacer(1'000'000).Slice(), 250);
    EXPECT_EQ(Pacer(10).Slice(), 1);
}

TEST(PacerTest, TimeStaysExactOverDaysAtTheFastestClock) {
    Pacer pacer(MaxClockHz);
    pacer.Start(0, 0);
    // 864,000,000,000 T-states: multiplied by 1,000,000,000 before dividing by the rate, they
    // would pass the range of a signed 64-bit integer.
    const std::int64_t day = MaxClockHz * 86'400;
    EXPECT_EQ(pacer.SimulatedNs(day), std::int64_t{86'400} * 1'000'000'000);
}

TEST(PacerTest, TheStatusTellsBothTimesWithTheSimulatedNeverAhead) {
    Pacer pacer(RealTimeHz);
    pacer.Start(0, 0);
    EXPECT_EQ(PacedRunStatus(pacer, 3'072'000, 1'250'000'000, ","),
              "Running at 3.072 MHz: 3072000 T-states, simulated 1,000 s, real 1,250 s");
    // A full simulated second after half a real one is shown cut to the real time.
    EXPECT_EQ(PacedRunStatus(pacer, 3'072'000, 500'000'000, "."),
              "Running at 3.072 MHz: 3072000 T-states, simulated 0.500 s, real 0.500 s");
}

TEST(PacerTest, ClockRatesParseAndShow) {
    struct Row {
        const char* Text;
        std::optional<std::int64_t> Hz;
    };
    // A rate must come to whole hertz: 2.5K is 2500, while 1.0000001M would be 1,000,000.1. 11M is
    // refused for exceeding MaxClockHz.
    const Row rows[] = {
        {"10", 10},           {"3.072M", RealTimeHz}, {"100k", 100'000},
        {"2.5K", 2'500},      {"1M", 1'000'000},      {"10M", MaxClockHz},
        {"0", std::nullopt},  {"10.5", std::nullopt}, {"11M", std::nullopt},
        {"", std::nullopt},   {"k", std::nullopt},    {"1.", std::nullopt},
        {"-5", std::nullopt}, {"1e3", std::nullopt},  {"1.0000001M", std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ParseClockHz(row.Text), row.Hz) << row.Text;

    EXPECT_EQ(ClockText(RealTimeHz), "3.072 MHz");
    EXPECT_EQ(ClockText(1'000'000), "1 MHz");
    EXPECT_EQ(ClockText(100'000), "100 kHz");
    EXPECT_EQ(ClockText(2'500), "2.5 kHz");
    EXPECT_EQ(ClockText(10), "10 Hz");
}

// The run loop over a host whose clock moves only when it waits.
struct ClockedHost : FakeHost {
    using FakeHost::FakeHost;
    std::int64_t Now = 0;
    int Waits = 0;
    std::function<void()> OnWait;

    std::int64_t NowNs() const { return Now; }
    void WaitFor(std::int64_t ns) {
        ++Waits;
        // The clock moves by exactly the time asked for, and before OnWait, which therefore sees
        // the time at the end of the wait.
        Now += ns;
        if (OnWait)
            OnWait();
    }
};
static_assert(PacingHost<ClockedHost>);

class PacedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 8000: NOP; 8001: JMP 8000 (14 T-states a round)
        const std::uint8_t program[] = {0x00, 0xC3, 0x00, 0x80};
        for (std::size_t a = 0; a < sizeof program; ++a) {
            Sim->Machine.Memory[0x8000 + a] = program[a];
            Sim->Assembler.LineMap[0x8000 + a] = static_cast<std::int16_t>(1 + a);
        }
        Sim->Machine.ResetForRun();
        Control.LineMapChanged();
    }

    // Declared first, since Control and Host are built from it and members are initialised in
    // order.
    std::unique_ptr<Simulator> Sim = std::make_unique<Simulator>();
    ExecutionControl Control{*Sim};
    ClockedHost Host{*Sim};
};

TEST_F(PacedRunTest, TheWallClockFollowsTheTStates) {
    Pacer pacer(10'000);
    Control.SetPacer(&pacer);
    const RunResult r = Control.RunCode(Host, 20'000);
    EXPECT_EQ(r.End, RunEnd::StepLimit);
    // 10,000 rounds of 14 T-states at 10 kHz: 14 s, less the last slice,
    // which runs at once.
    const std::int64_t simulated = Sim->Machine.TStates * 100'000;
    EXPECT_LE(Host.Now, simulated);
    // 5 ms is 50 T-states at 10 kHz, more than three rounds of the loop.
    EXPECT_GE(Host.Now, simulated - 5'000'000);
    EXPECT_GT(Host.Waits, 100);
}

TEST_F(PacedRunTest, StopDuringAWaitEndsTheRun) {
    Pacer pacer(10); // each instruction takes about a second
    Control.SetPacer(&pacer);
    Host.OnWait = [this] {
        if (Host.Now > 3'000'000'000)
            Control.Stop();
    };
    // The program loops for ever and no step limit is given, so Stop has to end the run. At 10 Hz
    // NOP takes 0.4 s and JMP 1 s: the fifth instruction is the first to end past 3 s, at 3.2 s.
    const RunResult r = Control.RunCode(Host);
    EXPECT_EQ(r.End, RunEnd::Stopped);
    EXPECT_LT(r.Steps, 10);
}

TEST_F(PacedRunTest, AClockChosenDuringARunPacesFromThere) {
    Pacer pacer(1000);
    Host.Budget = 100;
    std::int64_t fromTStates = 0;
    Host.OnPoll = [&] {
        if (Host.Polls == 5) {
            Control.SetPacer(&pacer);
            fromTStates = Sim->Machine.TStates;
        }
    };
    const RunResult r = Control.RunCode(Host, 1000);
    EXPECT_EQ(r.End, RunEnd::StepLimit);
    // Full speed until the fifth poll, then a T-state a millisecond.
    const double paced = static_cast<double>(Sim->Machine.TStates - fromTStates) * 1e6;
    EXPECT_GT(fromTStates, 0);
    // The clock stood at 0 until the pacer was set, so it holds just the paced part. The 20 ms
    // allowed are 20 T-states, or two JMPs.
    EXPECT_NEAR(static_cast<double>(Host.Now), paced, 20e6);
}

TEST_F(PacedRunTest, WithoutAPacerNothingWaits) {
    const RunResult r = Control.RunCode(Host, 20'000);
    EXPECT_EQ(r.End, RunEnd::StepLimit);
    EXPECT_EQ(Host.Waits, 0);
    EXPECT_EQ(Host.Now, 0);
}

} // namespace
} // namespace pelmora

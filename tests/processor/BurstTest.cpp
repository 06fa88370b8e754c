// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/Burst.h"

#include "processor/Executor.h"
#include "processor/OpcodeTable.h"
#include "support/ToyDevices.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// Random programs: every byte of memory an implemented opcode (HLT rarely),
// so that operands, jump targets and data are random too and a run wanders
// through the whole of memory. Some start with PC near FFFFh or SP near
// 0000h, so that fetches, pushes and returns wrap.
class RandomMachine {
public:
    explicit RandomMachine(unsigned seed) : Random(seed) {
        for (int op = 0; op < 256; ++op)
            if (OpcodeTable[op].Implemented && op != 0x76)
                Opcodes.push_back(static_cast<std::uint8_t>(op));
    }

    std::unique_ptr<MachineState> Next() {
        auto m = std::make_unique<MachineState>();
        std::uniform_int_distribution<int> pick(0, static_cast<int>(Opcodes.size()) - 1);
        std::uniform_int_distribution<int> byte(0, 255);
        for (auto& b : m->Memory)
            b = byte(Random) < 2 ? std::uint8_t{0x76} : Opcodes[pick(Random)];
        for (auto& p : m->Ports)
            p = static_cast<std::uint8_t>(byte(Random));
        m->A = static_cast<std::uint8_t>(byte(Random));
        m->B = static_cast<std::uint8_t>(byte(Random));
        m->C = static_cast<std::uint8_t>(byte(Random));
        m->D = static_cast<std::uint8_t>(byte(Random));
        m->E = static_cast<std::uint8_t>(byte(Random));
        m->H = static_cast<std::uint8_t>(byte(Random));
        m->L = static_cast<std::uint8_t>(byte(Random));
        m->SetFlags(static_cast<std::uint8_t>(byte(Random)));
        const int where = byte(Random) % 4;
        m->PC = where == 0 ? static_cast<std::uint16_t>(0xFFFD + byte(Random) % 3)
                           : static_cast<std::uint16_t>(byte(Random) << 8 | byte(Random));
        m->SP = where == 1 ? static_cast<std::uint16_t>(byte(Random) % 4)
                           : static_cast<std::uint16_t>(byte(Random) << 8 | byte(Random));
        m->TStates = byte(Random);
        return m;
    }

    std::mt19937& Engine() { return Random; }

private:
    std::mt19937 Random;
    std::vector<std::uint8_t> Opcodes;
};

// Registers, flags, PC, SP, T-states and Halted in one line; memory and
// ports byte by byte, naming the first difference.
::testing::AssertionResult SameState(const MachineState& got, const MachineState& want) {
    char a[128], b[128];
    const auto line = [](char* out, const MachineState& m) {
        std::snprintf(out, 128,
                      "A=%02X F=%02X BC=%02X%02X DE=%02X%02X HL=%02X%02X SP=%04X PC=%04X T=%lld%s",
                      m.A, m.GetFlags(), m.B, m.C, m.D, m.E, m.H, m.L, m.SP, m.PC,
                      static_cast<long long>(m.TStates), m.Halted ? " halted" : "");
    };
    line(a, got);
    line(b, want);
    if (std::string(a) != b)
        return ::testing::AssertionFailure() << "\n   got " << a << "\nwanted " << b;
    for (int i = 0; i < 65536; ++i)
        if (got.Memory[i] != want.Memory[i])
            return ::testing::AssertionFailure() << "Memory[" << std::hex << i << "] differs";
    if (got.Ports != want.Ports)
        return ::testing::AssertionFailure() << "Ports differ";
    if (!(got.Devices == want.Devices))
        return ::testing::AssertionFailure() << "the devices differ";
    return ::testing::AssertionSuccess();
}

// What a burst must do, written with ExecuteInstruction one step at a time.
struct Stepwise {
    std::int64_t Steps = 0;
    BurstEnd End = BurstEnd::Count;
};

Stepwise StepUntil(MachineState& m, std::int64_t maxSteps, const StopMap& stops,
                   const std::uint16_t* returnLevel = nullptr) {
    Stepwise r;
    while (r.Steps < maxSteps) {
        const std::uint8_t op = m.Memory[m.PC];
        const std::uint16_t sp = m.SP;
        ExecuteInstruction(m);
        ++r.Steps;
        const bool isReturn = op == 0xC9 || (op & 0xC7) == 0xC0;
        if (op == 0x76) {
            r.End = BurstEnd::Halted;
            break;
        }
        if (returnLevel != nullptr && isReturn && m.SP != sp &&
            static_cast<std::int16_t>(m.SP - *returnLevel) > 0) {
            r.End = BurstEnd::Returned;
            break;
        }
        if (stops[m.PC] != 0) {
            r.End = BurstEnd::Stop;
            break;
        }
    }
    return r;
}

constexpr int Programs = 300;
constexpr std::int64_t StepsPerProgram = 3000;

// The fast path against ExecuteInstruction: the same state after the same
// number of steps, every opcode of the set executed along the way.
TEST(Burst, ExecuteStepsMatchesExecuteInstructionOnRandomPrograms) {
    RandomMachine random(20);
    std::array<bool, 256> seen{};
    for (int p = 0; p < Programs; ++p) {
        auto fast = random.Next();
        auto slow = std::make_unique<MachineState>(*fast);
        ExecuteSteps(*fast, StepsPerProgram);
        for (std::int64_t i = 0; i < StepsPerProgram; ++i) {
            seen[slow->Memory[slow->PC]] = true;
            ExecuteInstruction(*slow);
        }
        ASSERT_TRUE(SameState(*fast, *slow)) << "program " << p;
    }
    int unseen = 0;
    for (int op = 0; op < 256; ++op)
        if (OpcodeTable[op].Implemented && !seen[op])
            ++unseen;
    EXPECT_EQ(unseen, 0) << "implemented opcodes never executed";
}

// With devices attached a burst takes the other port bus: IN and OUT reach
// the devices as single steps do, the other ports stay latches, and the
// devices stand at the same time at the end. Both instruction sets.
TEST(Burst, WithDevicesAttachedMatchesExecuteInstruction) {
    RandomMachine random(22);
    unsigned outs = 0;
    for (int p = 0; p < 60; ++p) {
        auto fast = random.Next();
        fast->Int.Full = p % 2 == 1;
        // Every fourth byte IN or OUT, so that the ports are busy.
        for (std::size_t a = 0; a < fast->Memory.size(); a += 4)
            fast->Memory[a] = a % 8 == 0 ? 0xD3 : 0xDB;
        ASSERT_EQ(fast->Devices.Attach(std::make_unique<OutCounter>(0x00, 0x40), fast->TStates),
                  "");
        ASSERT_EQ(fast->Devices.Attach(std::make_unique<OutCounter>(0xC0, 0x40), fast->TStates),
                  "");
        auto slow = std::make_unique<MachineState>(*fast);
        const std::int64_t start = fast->TStates;
        ExecuteSteps(*fast, StepsPerProgram);
        for (std::int64_t i = 0; i < StepsPerProgram; ++i)
            ExecuteInstruction(*slow);
        ASSERT_TRUE(SameState(*fast, *slow)) << "program " << p;
        const auto& low = dynamic_cast<const OutCounter&>(fast->Devices.At(0));
        EXPECT_EQ(low.Now().Ticks, fast->TStates - start);
        outs += low.Now().Outs;
    }
    EXPECT_GT(outs, 0u);
}

// With stops scattered over memory, and with Step Out's watch: the burst
// ends exactly where the stepwise run first meets the condition.
TEST(Burst, EndsWhereTheStepwiseRunMeetsAStopAReturnOrAHlt) {
    RandomMachine random(21);
    auto stops = std::make_unique<StopMap>();
    std::bernoulli_distribution stopHere(0.002);
    for (auto& s : *stops)
        s = stopHere(random.Engine()) ? 1 : 0;
    int ends[4] = {};
    for (int p = 0; p < Programs; ++p) {
        const bool watch = p % 2 == 1;
        auto fast = random.Next();
        auto slow = std::make_unique<MachineState>(*fast);
        const std::uint16_t level = fast->SP;
        const BurstResult b = watch ? RunBurstUntilReturn(*fast, StepsPerProgram, *stops, level)
                                    : RunBurst(*fast, StepsPerProgram, *stops);
        const Stepwise s = StepUntil(*slow, StepsPerProgram, *stops, watch ? &level : nullptr);
        ASSERT_EQ(b.Steps, s.Steps) << "program " << p;
        ASSERT_EQ(b.End, s.End) << "program " << p;
        ASSERT_TRUE(SameState(*fast, *slow)) << "program " << p;
        ++ends[static_cast<int>(b.End)];
    }
    // Every way of ending came up.
    for (int e = 0; e < 4; ++e)
        EXPECT_GT(ends[e], 0) << "BurstEnd " << e;
}

TEST(Burst, TraceSeesEveryInstructionBeforeItRuns) {
    RandomMachine random(22);
    for (int p = 0; p < 20; ++p) {
        auto fast = random.Next();
        auto slow = std::make_unique<MachineState>(*fast);
        std::vector<std::uint16_t> traced, stepped;
        const auto record = [](void* context, std::uint16_t pc) {
            static_cast<std::vector<std::uint16_t>*>(context)->push_back(pc);
        };
        const BurstResult b = RunBurstTraced(*fast, 500, NoStops(), record, &traced);
        for (std::int64_t i = 0; i < b.Steps; ++i) {
            stepped.push_back(slow->PC);
            ExecuteInstruction(*slow);
        }
        EXPECT_EQ(traced, stepped) << "program " << p;
        EXPECT_TRUE(SameState(*fast, *slow)) << "program " << p;
    }
}

// A run never stops on the instruction it starts on; a HLT ends a burst
// whatever the count, and the next burst runs it again.
TEST(Burst, StopsOnlyAfterAnInstructionAndRunsTheHltAgain) {
    auto m = std::make_unique<MachineState>();
    m->Memory[0x8000] = 0x00; // NOP
    m->Memory[0x8001] = 0x76; // HLT
    m->PC = 0x8000;
    auto stops = std::make_unique<StopMap>();
    (*stops)[0x8000] = 1;
    (*stops)[0x8001] = 1;

    EXPECT_EQ(RunBurst(*m, 0, *stops).Steps, 0);
    BurstResult b = RunBurst(*m, 10, *stops);
    EXPECT_EQ(b.Steps, 1);
    EXPECT_EQ(b.End, BurstEnd::Stop);
    EXPECT_EQ(m->PC, 0x8001);

    b = RunBurst(*m, 10, *stops); // starts on a stop: runs the HLT
    EXPECT_EQ(b.Steps, 1);
    EXPECT_EQ(b.End, BurstEnd::Halted);
    EXPECT_TRUE(m->Halted);
    EXPECT_EQ(m->TStates, 9);

    ExecuteSteps(*m, 3); // goes on after Halted: three more HLTs
    EXPECT_EQ(m->PC, 0x8001);
    EXPECT_EQ(m->TStates, 9 + 3 * 5);
}

// A burst counts its steps and T-states together in stretches of 2^24
// instructions: one of two stretches and a bit ends on its count with both
// right, from a T-state count far beyond what a stretch holds.
TEST(Burst, ALongBurstCountsStepsAndTStatesAcrossItsStretches) {
    auto m = std::make_unique<MachineState>();
    const std::uint8_t loop[] = {0x00, 0xC3, 0x00, 0x80}; // NOP; JMP 8000h
    std::copy(std::begin(loop), std::end(loop), m->Memory.begin() + 0x8000);
    m->PC = 0x8000;
    const std::int64_t start = std::int64_t{1} << 40;
    m->TStates = start;
    const std::int64_t steps = (std::int64_t{1} << 25) + 3; // two NOPs more than JMPs
    const BurstResult b = RunBurst(*m, steps, NoStops());
    EXPECT_EQ(b.Steps, steps);
    EXPECT_EQ(b.End, BurstEnd::Count);
    EXPECT_EQ(m->PC, 0x8001);
    EXPECT_EQ(m->TStates, start + (steps / 2 + 1) * 4 + steps / 2 * 10);
}

// An opcode the set leaves out changes nothing, so a burst repeats it until
// its count runs out.
TEST(Burst, UnimplementedOpcodeRepeatsUntilTheCount) {
    for (int op = 0; op < 256; ++op) {
        if (OpcodeTable[op].Implemented)
            continue;
        RandomMachine random(static_cast<unsigned>(op));
        auto m = random.Next();
        m->Memory[m->PC] = static_cast<std::uint8_t>(op);
        const auto before = std::make_unique<MachineState>(*m);
        const BurstResult b = RunBurst(*m, 7, NoStops());
        EXPECT_EQ(b.Steps, 7) << op;
        EXPECT_EQ(b.End, BurstEnd::Count) << op;
        EXPECT_TRUE(SameState(*m, *before)) << op;
    }
}

} // namespace
} // namespace pelmora

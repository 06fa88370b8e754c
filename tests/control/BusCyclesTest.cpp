// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/BusCycles.h"

#include "processor/Executor.h"
#include "processor/Interrupts.h"
#include "processor/OpcodeDescription.h"

#include <gtest/gtest.h>
#include <memory>

namespace pelmora {
namespace {

// A chip that carries every opcode, with the bytes of one instruction at
// 8000h and the registers pointing at distinct places.
std::unique_ptr<MachineState> Machine(std::initializer_list<std::uint8_t> bytes) {
    auto m = std::make_unique<MachineState>();
    m->Int.Full = true;
    m->Int.Chip = true;
    m->PC = 0x8000;
    // Pushes go below this address, so the first byte pushed lands at FFEF and the second at FFEE.
    m->SP = 0xFFF0;
    m->A = 0x3C;
    // The pairs become BC = 9010h, DE = 9020h and HL = 9030h, so the address in a memory cycle
    // shows which pair supplied it.
    m->B = 0x90;
    m->C = 0x10;
    m->D = 0x90;
    m->E = 0x20;
    m->H = 0x90;
    m->L = 0x30;
    std::uint16_t at = 0x8000;
    for (const std::uint8_t b : bytes)
        m->Memory[at++] = b;
    return m;
}

// Executes one step on m in place and derives its cycles from the states before and after. The
// copy has to be taken first, because ExecuteInstruction overwrites the registers and memory it is
// compared with.
ExecutedCycles StepOf(MachineState& m) {
    const auto before = std::make_unique<MachineState>(m);
    ExecuteInstruction(m);
    return CyclesOfStep(*before, m);
}

// Every opcode, both ways for the conditional ones: the cycles add up to the
// T-states the executor counted, start with the fetch of the opcode at PC,
// and follow the path the step took.
TEST(BusCycles, EveryOpcodeAddsUpToItsTStates) {
    for (int op = 0; op < 256; ++op) {
        // With 00 JNZ jumps and JZ falls through; with FF it is the other way round.
        for (const std::uint8_t flags : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
            auto m = Machine({static_cast<std::uint8_t>(op), 0x34, 0x12});
            m->SetFlags(flags);
            // Read before StepOf, which advances the counter in m; only the difference belongs to
            // this instruction.
            const std::int64_t t = m->TStates;
            const ExecutedCycles c = StepOf(*m);
            SCOPED_TRACE(op);
            EXPECT_EQ(c.TStates(), m->TStates - t);
            // Fatal, since the checks below index the first cycle.
            ASSERT_FALSE(c.Cycles.empty());
            EXPECT_EQ(c.Cycles[0].Kind, BusCycleKind::OpcodeFetch);
            EXPECT_EQ(c.Cycles[0].Address, 0x8000);
            EXPECT_EQ(c.Cycles[0].Data, op);
            const OpcodeDescription& d = Describe(static_cast<unsigned>(op));
            EXPECT_EQ(c.Conditional, d.Conditional());
            EXPECT_EQ(c.Cycles.size(), (c.Taken ? d.Cycles : d.CyclesNotTaken).Count);
            EXPECT_FALSE(c.Text.empty());
        }
    }
}

TEST(BusCycles, CarryTheValuesOfTheExecution) {
    struct Case {
        std::initializer_list<std::uint8_t> Bytes;
        std::uint8_t Flags;
        const char* Text;
        const char* Cycles;
    };
    // Each cycle reads as kind, address and data in hex. CALL pushes the return address 8003h high
    // byte first: 80 to FFEF, then 03 to FFEE. The untaken CNZ ends after one operand byte, while
    // the taken JNZ reads both. OUT 05 shows its port in both halves of the address, 0505.
    const Case cases[] = {
        {{0x32, 0x00, 0x90}, 0, "STA 9000", "OF 8000 32 | MR 8001 00 | MR 8002 90 | MW 9000 3C"},
        {{0x3A, 0x30, 0x90}, 0, "LDA 9030", "OF 8000 3A | MR 8001 30 | MR 8002 90 | MR 9030 77"},
        {{0x77}, 0, "MOV M,A", "OF 8000 77 | MW 9030 3C"},
        {{0x34}, 0, "INR M", "OF 8000 34 | MR 9030 77 | MW 9030 78"},
        {{0xC5}, 0, "PUSH B", "OF 8000 C5 | MW FFEF 90 | MW FFEE 10"},
        {{0xCD, 0x00, 0x85},
         0,
         "CALL 8500",
         "OF 8000 CD | MR 8001 00 | MR 8002 85 | MW FFEF 80 | MW FFEE 03"},
        {{0xC4, 0x00, 0x85}, 0xFF, "CNZ 8500", "OF 8000 C4 | MR 8001 00"},
        {{0xC2, 0x00, 0x85}, 0, "JNZ 8500", "OF 8000 C2 | MR 8001 00 | MR 8002 85"},
        {{0xC0}, 0xFF, "RNZ", "OF 8000 C0"},
        {{0xD3, 0x05}, 0, "OUT 05", "OF 8000 D3 | MR 8001 05 | IOW 0505 3C"},
        {{0x09}, 0, "DAD B", "OF 8000 09 | BI | BI"},
        {{0xE3}, 0, "XTHL", "OF 8000 E3 | MR FFF0 AA | MR FFF1 BB | MW FFF1 90 | MW FFF0 30"},
        {{0xCF}, 0, "RST 1", "OF 8000 CF | MW FFEF 80 | MW FFEE 01"},
    };
    for (const Case& c : cases) {
        auto m = Machine(c.Bytes);
        m->SetFlags(c.Flags);
        // HL points here, so INR M reads 77 and writes 78; LDA 9030 reads the same byte.
        m->Memory[0x9030] = 0x77;
        // The word on top of the stack, which XTHL reads as AA and BB before writing H and L over
        // it.
        m->Memory[0xFFF0] = 0xAA;
        m->Memory[0xFFF1] = 0xBB;
        const ExecutedCycles cycles = StepOf(*m);
        EXPECT_EQ(cycles.Text, c.Text);
        EXPECT_EQ(FormatCycles(cycles), c.Cycles) << c.Text;
    }
}

TEST(BusCycles, InReadsTheByteThePortGave) {
    auto m = Machine({0xDB, 0x07});
    m->Ports[0x07] = 0x5A;
    EXPECT_EQ(FormatCycles(StepOf(*m)), "OF 8000 DB | MR 8001 07 | IOR 0707 5A");
}

// The pushed address is 8000h itself, because the interrupt is taken in place of the NOP there.
// The acknowledge cycle carries the opcode of RST 5: C7h + 5 * 8 = EFh.
TEST(BusCycles, AnInterruptIsAnAcknowledgeAndTwoPushes) {
    auto m = Machine({0x00});
    m->Int.IE = true;
    m->Int.Intr = true;
    m->Int.IntrRst = 5;
    const ExecutedCycles intr = StepOf(*m);
    EXPECT_TRUE(intr.Interrupt);
    EXPECT_EQ(intr.Text, "INTR (RST 5)");
    EXPECT_EQ(FormatCycles(intr), "INA 8000 EF | MW FFEF 80 | MW FFEE 00");
    EXPECT_EQ(intr.TStates(), InterruptAcknowledgeTStates);

    // TRAP cannot be masked, so IE is not set here. Its vector is fixed and no opcode is fetched
    // from a device, hence an idle cycle in place of INA.
    auto t = Machine({0x00});
    t->Int.Trap = true;
    EXPECT_EQ(FormatCycles(StepOf(*t)), "BI | MW FFEF 80 | MW FFEE 00");
}

} // namespace
} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "timing/core/Waveform.h"

#include "processor/Executor.h"
#include "processor/Interrupts.h"
#include "processor/OpcodeDescription.h"
#include "timing/core/DiagramSteps.h"
#include "timing/core/WaveformText.h"

#include <gtest/gtest.h>
#include <memory>

namespace pelmora {
namespace {

// Runs single instructions on a prepared machine and compares the waveform of each with strings
// that can be read by eye. Machine puts the bytes at 8000h, Step executes them and builds the
// Waveform from the states before and after, and Levels and Bus turn one signal or one half of the
// address bus into text. The registers set here explain many expected values: A is 3C, and HL
// points to 9030h, which holds 77. The DiagramSteps tests at the end check the sample steps and
// the opcode list that feed the diagram.
std::unique_ptr<MachineState> Machine(std::initializer_list<std::uint8_t> bytes) {
    auto m = std::make_unique<MachineState>();
    m->Int.Full = true;
    m->Int.Chip = true;
    m->PC = 0x8000;
    m->SP = 0xFFF0;
    m->A = 0x3C;
    m->H = 0x90;
    m->L = 0x30;
    m->Memory[0x9030] = 0x77;
    std::uint16_t at = 0x8000;
    for (const std::uint8_t b : bytes)
        m->Memory[at++] = b;
    return m;
}

Waveform Step(MachineState& m) {
    // ExecuteInstruction changes m in place, so the earlier state has to be copied first. The
    // caller's machine stays one step on, which lets a test compare its T-state counter.
    const auto before = std::make_unique<MachineState>(m);
    ExecuteInstruction(m);
    return WaveformOf(CyclesOfStep(*before, m));
}

// One character per half T-state: 1 high, 0 low, z floating.
std::string Levels(const Waveform& w, Signal s) {
    std::string out;
    // Position i belongs to T-state i / 2 + 1, an even i being its first half. A fetch of 4
    // T-states therefore gives 8 characters and a 3 T-state cycle gives 6.
    for (const WaveHalf& h : w.Halves)
        out += h.At(s) == Level::High ? '1' : h.At(s) == Level::Low ? '0' : 'z';
    return out;
}

// One token per half: a80 an address byte, d3E a data byte, -- floating,
// xx unspecified.
std::string Bus(const Waveform& w, bool high) {
    std::string out;
    for (const WaveHalf& h : w.Halves) {
        // High is A15-A8 and Low is AD7-AD0, the half that carries the address first and the data
        // later.
        const BusValue v = high ? h.High : h.Low;
        // The longest token, such as "a80 ", takes four characters and the closing zero.
        char buf[8];
        switch (v.State) {
        case BusState::Float:
            out += "-- ";
            break;
        case BusState::Unspecified:
            out += "xx ";
            break;
        default:
            std::snprintf(buf, sizeof buf, "%c%02X ", v.State == BusState::Address ? 'a' : 'd',
                          v.Value);
            out += buf;
        }
    }
    // Takes off the space after the last token. The text must not be empty here, so the waveform
    // needs at least one half.
    out.pop_back();
    return out;
}

// Every opcode, both ways for the conditional ones: two halves per T-state
// the executor counted, the clock in every one, ALE once per cycle that
// drives an address, and RD, WR or INTA low in T2 and T3 of exactly the
// cycles that read or write.
TEST(Waveform, EveryOpcodeFollowsItsCyclesAndTStates) {
    for (int op = 0; op < 256; ++op) {
        // With all flags clear and then all set, every condition is met in one pass and fails in
        // the other: JNZ jumps in the first, JZ in the second.
        for (const std::uint8_t flags : {std::uint8_t{0x00}, ChipFlagBits}) {
            // The two bytes after the opcode serve as whatever operand it takes, 1234h as an
            // address or 34h as a single byte. Shorter instructions leave them unread.
            auto m = Machine({static_cast<std::uint8_t>(op), 0x34, 0x12});
            m->SetFlags(flags);
            // Read before Step, which moves the counter on.
            const std::int64_t t = m->TStates;
            const Waveform w = Step(*m);
            SCOPED_TRACE(op);
            ASSERT_EQ(w.TStates(), m->TStates - t);
            ASSERT_EQ(w.Halves.size(), static_cast<std::size_t>(2 * w.TStates()));
            // No two equal halves side by side means that the clock changes in every half T-state.
            EXPECT_EQ(Levels(w, Signal::Clk).find("00"), std::string::npos);
            EXPECT_EQ(Levels(w, Signal::Clk).find("11"), std::string::npos);
            int ales = 0, strobes = 0, expectedStrobes = 0, expectedAles = 0;
            for (const WaveHalf& h : w.Halves) {
                ales += h.At(Signal::Ale) == Level::High;
                strobes += (h.At(Signal::Rd) == Level::Low) + (h.At(Signal::Wr) == Level::Low) +
                           (h.At(Signal::Inta) == Level::Low);
            }
            for (const WaveCycle& c : w.Cycles) {
                expectedAles += c.Cycle.HasAddress;
                // T2 and T3 are four halves, so each cycle with an address adds four low ones. MVI
                // A has two such cycles: 2 times ALE and 8 strobe halves.
                expectedStrobes += c.Cycle.HasAddress ? 4 : 0;
            }
            EXPECT_EQ(ales, expectedAles);
            EXPECT_EQ(strobes, expectedStrobes);
            EXPECT_EQ(w.Cycles.front().Name, "Opcode Fetch");
        }
    }
}

TEST(Waveform, DrawsEachCycleKindAsIntelDoes) {
    // The strings are split by machine cycle, one literal each, which the language joins into one.
    // Ale to Wr are in the form of Levels, High and Low in that of Bus.
    struct Case {
        std::initializer_list<std::uint8_t> Bytes;
        const char* Names;
        const char* Ale;
        const char* IoM;
        const char* S1;
        const char* S0;
        const char* Rd;
        const char* Wr;
        const char* High;
        const char* Low;
    };
    // In a read, AD7-AD0 floats for the first half of T2, between the address and the data: "a00
    // a00 -- d3E". A write has no such gap, as the processor drives both: "a30 a30 d3C". The
    // fourth T-state of a fetch leaves A15-A8 unspecified and AD7-AD0 floating.
    const Case cases[] = {
        // MVI A,5A: a 4-T fetch, then a memory read.
        {{0x3E, 0x5A},
         "Opcode Fetch, Memory Read",
         "10000000"
         "100000",
         "00000000"
         "000000",
         "11111111"
         "111111",
         "11111111"
         "000000",
         "11000011"
         "110000",
         "11111111"
         "111111",
         "a80 a80 a80 a80 a80 a80 xx xx "
         "a80 a80 a80 a80 a80 a80",
         "a00 a00 -- d3E d3E d3E -- -- "
         "a01 a01 -- d5A d5A d5A"},
        // MOV M,A: the written byte is driven from the start of T2.
        {{0x77},
         "Opcode Fetch, Memory Write",
         "10000000"
         "100000",
         "00000000"
         "000000",
         "11111111"
         "000000",
         "11111111"
         "111111",
         "11000011"
         "111111",
         "11111111"
         "110000",
         "a80 a80 a80 a80 a80 a80 xx xx "
         "a90 a90 a90 a90 a90 a90",
         "a00 a00 -- d77 d77 d77 -- -- "
         "a30 a30 d3C d3C d3C d3C"},
        // OUT 42: the port on both halves of the address bus, IO/M high.
        {{0xD3, 0x42},
         "Opcode Fetch, Memory Read, I/O Write",
         "10000000"
         "100000"
         "100000",
         "00000000"
         "000000"
         "111111",
         "11111111"
         "111111"
         "000000",
         "11111111"
         "000000"
         "111111",
         "11000011"
         "110000"
         "111111",
         "11111111"
         "111111"
         "110000",
         "a80 a80 a80 a80 a80 a80 xx xx "
         "a80 a80 a80 a80 a80 a80 "
         "a42 a42 a42 a42 a42 a42",
         "a00 a00 -- dD3 dD3 dD3 -- -- "
         "a01 a01 -- d42 d42 d42 "
         "a42 a42 d3C d3C d3C d3C"},
        // DAD B: two idle cycles, no ALE, no strobe, nothing on the buses.
        {{0x09},
         "Opcode Fetch, Bus Idle, Bus Idle",
         "10000000"
         "000000"
         "000000",
         "00000000"
         "000000"
         "000000",
         "11111111"
         "111111"
         "111111",
         "11111111"
         "000000"
         "000000",
         "11000011"
         "111111"
         "111111",
         "11111111"
         "111111"
         "111111",
         "a80 a80 a80 a80 a80 a80 xx xx "
         "xx xx xx xx xx xx "
         "xx xx xx xx xx xx",
         "a00 a00 -- d09 d09 d09 -- -- "
         "-- -- -- -- -- -- "
         "-- -- -- -- -- --"},
        // HLT: the halt state floats IO/M, RD, WR and the buses.
        {{0x76},
         "Opcode Fetch, Halt",
         "10000000"
         "00",
         "00000000"
         "zz",
         "11111111"
         "00",
         "11111111"
         "00",
         "11000011"
         "zz",
         "11111111"
         "zz",
         "a80 a80 a80 a80 a80 a80 xx xx "
         "-- --",
         "a00 a00 -- d76 d76 d76 -- -- "
         "-- --"},
    };
    for (const Case& c : cases) {
        auto m = Machine(c.Bytes);
        const Waveform w = Step(*m);
        // Names the instruction in the message of any check below that fails.
        SCOPED_TRACE(w.Text);
        std::string names;
        for (const WaveCycle& cycle : w.Cycles)
            names += (names.empty() ? "" : ", ") + cycle.Name;
        EXPECT_EQ(names, c.Names);
        EXPECT_EQ(Levels(w, Signal::Ale), c.Ale);
        EXPECT_EQ(Levels(w, Signal::IoM), c.IoM);
        EXPECT_EQ(Levels(w, Signal::S1), c.S1);
        EXPECT_EQ(Levels(w, Signal::S0), c.S0);
        EXPECT_EQ(Levels(w, Signal::Rd), c.Rd);
        EXPECT_EQ(Levels(w, Signal::Wr), c.Wr);
        EXPECT_EQ(Bus(w, true), c.High);
        EXPECT_EQ(Bus(w, false), c.Low);
        // None of the cases has an interrupt waiting, so INTA is not used.
        EXPECT_FALSE(w.UsesInta);
    }
}

TEST(Waveform, AnIntrAcknowledgeStrobesIntaNotRd) {
    auto m = Machine({0x00});
    // An INTR is taken only while interrupts are enabled.
    m->Int.IE = true;
    m->Int.IntrRst = 7;
    m->Int.Intr = true;
    const Waveform w = Step(*m);
    ASSERT_TRUE(w.Interrupt);
    ASSERT_TRUE(w.UsesInta);
    EXPECT_EQ(w.Cycles[0].Name, "Interrupt Acknowledge");
    // The acknowledge takes 6 T-states, and the two pushes of the return address take 3 each.
    EXPECT_EQ(w.TStates(), 12);
    // Twelve halves are the 6 T-states of the acknowledge; what follows belongs to the pushes.
    // INTA is low in T2 and T3, just where a fetch would have RD low.
    const std::string inta = Levels(w, Signal::Inta).substr(0, 12);
    EXPECT_EQ(inta, "110000111111");
    EXPECT_EQ(Levels(w, Signal::Rd).substr(0, 12), "111111111111");
    EXPECT_EQ(Levels(w, Signal::IoM).substr(0, 12), "111111111111");
    // FF is the opcode of RST 7, the C7h pattern with 7 in bits 3 to 5. It arrives where a fetch
    // would show the NOP's 00. The 18 characters are the first five tokens.
    EXPECT_EQ(Bus(w, false).substr(0, 18), "a00 a00 -- dFF dFF");
}

TEST(Waveform, TellsTheCyclesInWords) {
    auto m = Machine({0x32, 0x00, 0x90});
    const Waveform w = Step(*m);
    // 13 T-states are the fetch's 4 and 3 for each of the three cycles after it. The description
    // below numbers them straight through, so M2 starts at T5.
    EXPECT_EQ(WaveformHeading(w), "8000h  STA 9000  13 T-states");
    EXPECT_EQ(DescribeWaveform(w), "Timing diagram of 8000h  STA 9000  13 T-states. "
                                   "M1 Opcode Fetch, T1 to T4, address 8000h, opcode 32h. "
                                   "M2 Memory Read, T5 to T7, address 8001h, data read 00h. "
                                   "M3 Memory Read, T8 to T10, address 8002h, data read 90h. "
                                   "M4 Memory Write, T11 to T13, address 9000h, data written 3Ch.");
    auto io = Machine({0xDB, 0x42});
    // Sets what the port gives before the step runs, so that 99h must come from the I/O read.
    io->Ports[0x42] = 0x99;
    EXPECT_NE(DescribeWaveform(Step(*io)).find("M3 I/O Read, T8 to T10, port 42h, data read 99h."),
              std::string::npos);
    auto jump = Machine({0xC2, 0x00, 0x90}); // JNZ with Z set: not taken
    jump->SetFlags(FlagZ);
    // A jump not taken skips the read of its second address byte: 4 + 3 = 7 T-states instead of
    // 10.
    EXPECT_EQ(WaveformHeading(Step(*jump)), "8000h  JNZ 9000  7 T-states, condition not met");
}

// The chosen mnemonic: every conditional opcode both ways, every opcode on
// its own T-states.
TEST(DiagramSteps, SampleStepsGoTheWayAsked) {
    for (int op = 0; op < 256; ++op) {
        const OpcodeDescription& d = Describe(static_cast<unsigned>(op));
        for (const bool met : {true, false}) {
            const ExecutedCycles c = SampleStep(static_cast<std::uint8_t>(op), met);
            SCOPED_TRACE(op);
            EXPECT_EQ(c.Address, 0x8000);
            // An unconditional instruction counts as taken even when met is false, and then keeps
            // its one T-state count. JZ has two: 10 when taken, 7 when not.
            EXPECT_EQ(c.Taken, met || !d.Conditional());
            EXPECT_EQ(c.TStates(), met || !d.Conditional() ? d.TStates : d.TStatesNotTaken);
        }
    }
    // LHLD 9050: the operand comes low byte first, 50 and then 90, and the last two reads fetch L
    // from 9050h and H from 9051h.
    EXPECT_EQ(FormatCycles(SampleStep(0x2A, true)),
              "OF 8000 2A | MR 8001 50 | MR 8002 90 | MR 9050 D6 | MR 9051 D7");
}

TEST(DiagramSteps, StepFromLeavesTheMachineAsItIs) {
    // PC stays at the NOP, while the step asked for starts one byte further on, at the JZ. The
    // address passed to StepFrom must win over PC.
    auto m = Machine({0x00, 0xCA, 0x00, 0x90}); // NOP; JZ 9000
    m->SetFlags(FlagZ);
    m->Int.IE = true;
    m->Int.Trap = true; // waiting, but the instruction at the line is shown
    const auto before = std::make_unique<MachineState>(*m);
    const ExecutedCycles c = StepFrom(*m, 0x8001);
    // Compares the whole state, so a moved PC, a cleared Trap or a higher T-state count would all
    // show.
    EXPECT_EQ(*m, *before);
    EXPECT_FALSE(c.Interrupt);
    EXPECT_EQ(c.Text, "JZ 9000");
    EXPECT_TRUE(c.Taken);
    // Z is set, so the jump is taken and all three bytes are read: 4 + 3 + 3.
    EXPECT_EQ(c.TStates(), 10);
}

TEST(DiagramSteps, OffersEveryOpcodeOfTheSetByName) {
    EXPECT_EQ(ChoosableOpcodes(OpcodeSet::Classic).size(), 234U);
    // The chip's set has an entry for every byte value. The classic one leaves out 22 of them, 20h
    // (RIM) included.
    EXPECT_EQ(ChoosableOpcodes(OpcodeSet::Chip).size(), 256U);
    // Operands appear as placeholders for their kind, data, data16, addr or port, since no bytes
    // follow a bare opcode. What the opcode itself encodes is spelled out: EFh has 5 in bits 3 to
    // 5, hence RST 5.
    const std::pair<std::uint8_t, const char*> texts[] = {
        {0x3E, "MVI A,data"},   {0x32, "STA addr"}, {0xDB, "IN port"}, {0xEF, "RST 5"},
        {0x21, "LXI H,data16"}, {0xF5, "PUSH PSW"}, {0x77, "MOV M,A"}, {0xC2, "JNZ addr"},
        {0x1A, "LDAX D"},       {0x76, "HLT"}};
    for (const auto& [op, text] : texts)
        EXPECT_EQ(OpcodeChoiceText(op), text);
}

} // namespace
} // namespace pelmora

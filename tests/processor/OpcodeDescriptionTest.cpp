// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/OpcodeDescription.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

// The T-states and lengths stand in grids copied from Intel's tables; the
// cycles and operands come from the bit-field decoder. These tests hold the
// two against each other for all 256 opcodes.

namespace pelmora {
namespace {

// Labels a failure with the opcode in hex and its mnemonic: CDh gives "cdh CALL". The stream is
// local, so std::hex does not stay set on another one.
std::string Name(unsigned op) {
    std::ostringstream out;
    out << std::hex << op << "h " << Describe(op).Mnemonic;
    return out.str();
}

// Intel's letters for a path: F S R W I O B.
std::string Letters(const CyclePath& path) {
    // An empty path gives an empty string, which is how the rows below write "no second path".
    std::string letters;
    for (const MachineCycle& c : path.View()) {
        switch (c.Kind) {
        case CycleKind::OpcodeFetch:
            // A fetch of any length but 6 becomes F, so a wrong length would not show here;
            // CyclesHaveTheShapeOfTheBus holds fetches to 4 or 6.
            letters += c.TStates == 6 ? 'S' : 'F';
            break;
        case CycleKind::MemoryRead:
            letters += 'R';
            break;
        case CycleKind::MemoryWrite:
            letters += 'W';
            break;
        case CycleKind::IoRead:
            letters += 'I';
            break;
        case CycleKind::IoWrite:
            letters += 'O';
            break;
        case CycleKind::BusIdle:
            letters += 'B';
            break;
        }
    }
    return letters;
}

// Sums the decoder's cycles and compares them with the grid. JZ has FRR taken, 4 + 3 + 3 = 10
// T-states, and FR not taken, 4 + 3 = 7.
TEST(OpcodeDescription, CyclesAddUpToTheTStatesOnEveryPath) {
    for (unsigned op = 0; op < 256; ++op) {
        const OpcodeDescription& d = Describe(op);
        ASSERT_FALSE(d.Mnemonic.empty()) << std::hex << op;
        EXPECT_EQ(d.Cycles.TStates(), d.TStates) << Name(op);
        EXPECT_EQ(d.CyclesNotTaken.TStates(), d.TStatesNotTaken) << Name(op);
        // A second path must exist exactly when the opcode is conditional, so neither a missing
        // nor a surplus one passes.
        EXPECT_EQ(d.CyclesNotTaken.Count != 0, d.Conditional()) << Name(op);
    }
}

// Each path opens with one opcode fetch of 4 or 6 T-states; every other
// bus cycle takes 3, and the taken path reads each operand byte once, in
// order, right after the fetch.
TEST(OpcodeDescription, CyclesHaveTheShapeOfTheBus) {
    for (unsigned op = 0; op < 256; ++op) {
        const OpcodeDescription& d = Describe(op);
        for (const CyclePath* path : {&d.Cycles, &d.CyclesNotTaken}) {
            // Opcodes without a condition have an empty second path, and cycles[0] below needs at
            // least one cycle. An empty taken path is skipped here too, but fails the length check
            // after this loop.
            if (path->Count == 0)
                continue;
            const auto cycles = path->View();
            // The T-states are copied from the cycle under test, so this compares kind, address
            // and data; the length is left to the next check.
            EXPECT_EQ(cycles[0], (MachineCycle{CycleKind::OpcodeFetch, cycles[0].TStates,
                                               BusAddress::PC, BusData::Opcode}))
                << Name(op);
            EXPECT_TRUE(cycles[0].TStates == 4 || cycles[0].TStates == 6) << Name(op);
            for (std::size_t i = 1; i < cycles.size(); ++i) {
                EXPECT_NE(cycles[i].Kind, CycleKind::OpcodeFetch) << Name(op);
                // HLT's one idle state is the only short cycle.
                if (op != 0x76) {
                    EXPECT_EQ(cycles[i].TStates, 3) << Name(op) << " cycle " << i;
                }
                // Holds in both directions: an idle cycle puts no address on the bus, and a cycle
                // without an address must be idle.
                EXPECT_EQ(cycles[i].Kind == CycleKind::BusIdle,
                          cycles[i].Address == BusAddress::None)
                    << Name(op) << " cycle " << i;
            }
        }
        const auto taken = d.Cycles.View();
        // ASSERT rather than EXPECT, because taken[1] and taken[2] are indexed below on the
        // strength of Length.
        ASSERT_GE(taken.size(), d.Length) << Name(op);
        if (d.Length >= 2) {
            EXPECT_EQ(taken[1].Address, BusAddress::PCPlus1) << Name(op);
        }
        if (d.Length == 3) {
            EXPECT_EQ(taken[2].Address, BusAddress::PCPlus2) << Name(op);
        }
        // Together with the position checks above, the total rules out a second read of an operand
        // byte later in the path. JMP is 3 bytes long and must count 2; its stack-free path FRR
        // has exactly those.
        int operandReads = 0;
        for (const MachineCycle& c : taken)
            operandReads += c.Address == BusAddress::PCPlus1 || c.Address == BusAddress::PCPlus2;
        EXPECT_EQ(operandReads, d.Length - 1) << Name(op);
    }
}

TEST(OpcodeDescription, LengthIsTheOpcodeAndItsOperandBytes) {
    for (unsigned op = 0; op < 256; ++op) {
        const OpcodeDescription& d = Describe(op);
        // Registers and pairs are coded in the opcode and add no bytes. LXI B,data16 is 1 + 0 + 2
        // = 3.
        EXPECT_EQ(d.Length, 1 + OperandBytes(d.First) + OperandBytes(d.Second)) << Name(op);
    }
}

// Rows written out from Intel's instruction set tables, one per shape of
// cycles, and the undocumented ten with their published timing.
struct CycleCase {
    // The opcode is the key for the lookup; the other fields are what the description must hold.
    // NotTaken stays empty for an opcode without a condition.
    unsigned Op;
    std::string_view Mnemonic;
    OpcodeSet Set;
    std::string Taken;
    std::string NotTaken;
};

class OpcodeCycles : public ::testing::TestWithParam<CycleCase> {};

// Compares kinds and fetch lengths through Letters, which drops addresses and data;
// CallPushesTheReturnAddressHighByteFirst samples those.
TEST_P(OpcodeCycles, MatchIntelsTable) {
    const CycleCase& c = GetParam();
    const OpcodeDescription& d = Describe(c.Op);
    EXPECT_EQ(d.Mnemonic, c.Mnemonic);
    EXPECT_EQ(d.FirstSet, c.Set);
    EXPECT_EQ(Letters(d.Cycles), c.Taken);
    EXPECT_EQ(Letters(d.CyclesNotTaken), c.NotTaken);
}

constexpr OpcodeSet Classic = OpcodeSet::Classic;
constexpr OpcodeSet Documented = OpcodeSet::WholeDocumented;
constexpr OpcodeSet Chip = OpcodeSet::Chip;

// A failed condition cuts the path short. CC taken is SRRWW, 6 + 4 * 3 = 18 T-states; not taken it
// is SR, 6 + 3 = 9, with the second address byte never read. RM and RSTV have no operand bytes, so
// they stop after the 6-state fetch.
INSTANTIATE_TEST_SUITE_P(
    Rows, OpcodeCycles,
    ::testing::Values(
        CycleCase{0x41, "MOV", Classic, "F", ""}, CycleCase{0x7E, "MOV", Classic, "FR", ""},
        CycleCase{0x70, "MOV", Classic, "FW", ""}, CycleCase{0x36, "MVI", Classic, "FRW", ""},
        CycleCase{0x34, "INR", Classic, "FRW", ""}, CycleCase{0x2A, "LHLD", Classic, "FRRRR", ""},
        CycleCase{0x22, "SHLD", Classic, "FRRWW", ""}, CycleCase{0x32, "STA", Classic, "FRRW", ""},
        CycleCase{0x09, "DAD", Classic, "FBB", ""}, CycleCase{0x23, "INX", Classic, "S", ""},
        CycleCase{0xC5, "PUSH", Classic, "SWW", ""}, CycleCase{0xF1, "POP", Classic, "FRR", ""},
        CycleCase{0xE3, "XTHL", Classic, "FRRWW", ""}, CycleCase{0xDB, "IN", Classic, "FRI", ""},
        CycleCase{0xD3, "OUT", Classic, "FRO", ""}, CycleCase{0x76, "HLT", Classic, "FB", ""},
        CycleCase{0xC3, "JMP", Classic, "FRR", ""}, CycleCase{0xCA, "JZ", Classic, "FRR", "FR"},
        CycleCase{0xCD, "CALL", Classic, "SRRWW", ""},
        CycleCase{0xDC, "CC", Classic, "SRRWW", "SR"}, CycleCase{0xC9, "RET", Classic, "FRR", ""},
        CycleCase{0xF8, "RM", Classic, "SRR", "S"}, CycleCase{0xE9, "PCHL", Classic, "S", ""},
        CycleCase{0xFF, "RST", Documented, "SWW", ""}, CycleCase{0x20, "RIM", Documented, "F", ""},
        CycleCase{0xFB, "EI", Documented, "F", ""}, CycleCase{0x08, "DSUB", Chip, "FBB", ""},
        CycleCase{0x10, "ARHL", Chip, "FB", ""}, CycleCase{0x18, "RDEL", Chip, "FBB", ""},
        CycleCase{0x28, "LDHI", Chip, "FRB", ""}, CycleCase{0x38, "LDSI", Chip, "FRB", ""},
        CycleCase{0xCB, "RSTV", Chip, "SWW", "S"}, CycleCase{0xD9, "SHLX", Chip, "FWW", ""},
        CycleCase{0xDD, "JNK", Chip, "FRR", "FR"}, CycleCase{0xED, "LHLX", Chip, "FRR", ""},
        CycleCase{0xFD, "JK", Chip, "FRR", "FR"}));

// Where the bytes go: a timing diagram shows these addresses and values.
TEST(OpcodeDescription, CallPushesTheReturnAddressHighByteFirst) {
    // Cycle 0 is the fetch and cycles 1 and 2 read the target, so the pushes are 3 and 4. High
    // byte at SP-1, then low at SP-2, leaves the address low byte first in memory.
    const auto cycles = Describe(0xCD).Cycles.View();
    EXPECT_EQ(cycles[3],
              (MachineCycle{CycleKind::MemoryWrite, 3, BusAddress::SPMinus1, BusData::ReturnHigh}));
    EXPECT_EQ(cycles[4],
              (MachineCycle{CycleKind::MemoryWrite, 3, BusAddress::SPMinus2, BusData::ReturnLow}));
    // XTHL reads both stack bytes in cycles 1 and 2 before it writes, so cycle 3 is the first
    // write: the pair's high byte to SP+1.
    const auto xthl = Describe(0xE3).Cycles.View();
    EXPECT_EQ(xthl[3].Address, BusAddress::SPPlus1);
    EXPECT_EQ(xthl[3].Data, BusData::PairHigh);
    // LDA, STAX D and OUT: the data access comes after the operand reads, hence index 3 after two
    // address bytes, 1 after none and 2 after the port number.
    EXPECT_EQ(Describe(0x3A).Cycles.View()[3].Address, BusAddress::Operand16);
    EXPECT_EQ(Describe(0x12).Cycles.View()[1].Address, BusAddress::DE);
    EXPECT_EQ(Describe(0xD3).Cycles.View()[2].Address, BusAddress::Port);
}

TEST(OpcodeDescription, OperandsFlagsAndGroups) {
    EXPECT_EQ(Describe(0x01).First, Operand::BC);
    EXPECT_EQ(Describe(0x01).Second, Operand::Data16);
    // F5h and 31h both carry 11 in bits 5 and 4. PUSH reads that code as PSW, LXI as SP, so the
    // decoder must look at the instruction as well as the pair field.
    EXPECT_EQ(Describe(0xF5).First, Operand::PSW);
    EXPECT_EQ(Describe(0x31).First, Operand::SP);
    EXPECT_EQ(Describe(0x3A).First, Operand::Address16);
    // LDA and JNZ both carry two address bytes, but a data address and a jump target are different
    // operands.
    EXPECT_EQ(Describe(0xC2).First, Operand::Target16);
    EXPECT_EQ(Describe(0xCF).First, Operand::Restart);
    EXPECT_EQ(Describe(0x7E).Second, Operand::M);
    // M stands in the register field of the opcode, so its kind is Register although it names a
    // memory byte.
    EXPECT_EQ(KindOf(Operand::M), OperandKind::Register);
    EXPECT_EQ(KindOf(Operand::PSW), OperandKind::Pair);

    EXPECT_EQ(Describe(0x80).Flags, FlagS | FlagZ | FlagAC | FlagP | FlagCY); // ADD B
    // INR leaves CY alone, unlike ADD above.
    EXPECT_EQ(Describe(0x3C).Flags, FlagS | FlagZ | FlagAC | FlagP);          // INR A
    EXPECT_EQ(Describe(0x09).Flags, FlagCY);                                  // DAD B
    EXPECT_EQ(Describe(0xF1).Flags, FlagS | FlagZ | FlagAC | FlagP | FlagCY); // POP PSW
    // POP changes flags just when the pair is PSW, whose low byte is the flag byte; the same
    // instruction on BC must report none.
    EXPECT_EQ(Describe(0xC1).Flags, 0);                                       // POP B
    EXPECT_EQ(Describe(0x2F).Flags, 0);                                       // CMA

    // CPI subtracts, yet belongs with the logical group, as compares do in Intel's grouping.
    EXPECT_EQ(Describe(0xFE).Group, InstructionGroup::Logical); // CPI
    EXPECT_EQ(Describe(0xE9).Group, InstructionGroup::Branch);  // PCHL
    // C7h is RST 0, which jumps, but is listed under machine control and not under branches.
    EXPECT_EQ(Describe(0xC7).Group, InstructionGroup::MachineControl);
}

} // namespace
} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/FlagExplanation.h"

#include "control/InterruptInputs.h"
#include "processor/Executor.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// One instruction at 8000h. HL and SP both point at `at`, where the two data
// bytes lie: the first is M and the flag byte POP PSW reads, the second the
// A it pops. flags and flagsOut are flag bytes (S Z 0 AC 0 P 0 CY).
struct Row {
    // Becomes part of the GoogleTest name, so it has to be unique within the table and made of
    // letters, digits and underscores.
    const char* Name;
    // Opcode first, then operands with the low byte first: 21 00 20 is explained as LXI H,2000.
    std::vector<std::uint8_t> Code;
    // The state before the instruction. A row fills in B even where the instruction does not use
    // it, because the fields are positional.
    std::uint8_t A, B, Flags;
    // One expected byte for both the executor and the explanation. For 3A + C6 = 100h it is 55h: Z
    // (40h) + AC (10h) + P (04h) + CY (01h), with S clear because A ends as 00.
    std::uint8_t FlagsOut;
    // Compared as a whole string, so wording, separators and the order of the flag parts all
    // count. Changing a phrase in the explanation means changing the rows that use it.
    const char* Line;
    // The default lets rows without a memory operand stop after Line. A row that needs another At
    // must still write {} here to reach that field, as DAD_H_carry does.
    std::vector<std::uint8_t> Data{};
    // Also serves as the HL operand of DAD. DAD_H_carry sets it to 8000h so that 8000h + 8000h =
    // 10000h carries out of bit 15. The code lies at that address too, so Data has to stay empty
    // there or it would overwrite the opcode.
    std::uint16_t At = 0x9000;
};

void PrintTo(const Row& r, std::ostream* os) {
    *os << r.Name;
}

class ExplainRow : public ::testing::TestWithParam<Row> {};

// The line, and the flags it speaks of against those the executor leaves.
TEST_P(ExplainRow, WordsAndFlagsAgreeWithTheExecutor) {
    const Row& r = GetParam();
    auto m = std::make_unique<MachineState>();
    // Leaves PC at 8000h, where the code bytes go. The row's values are stored after this call so
    // that the reset cannot replace them.
    m->ResetForRun();
    std::copy(r.Code.begin(), r.Code.end(), m->Memory.begin() + 0x8000);
    m->A = r.A;
    m->B = r.B;
    // The starting flags matter as much as the operands: SBB and ACI take CY from here, DAA
    // decides on AC and CY, and flags an instruction leaves alone must come out with these values.
    m->SetFlags(r.Flags);
    // Splits At into its high and low bytes: 9000h gives H = 90h and L = 00h.
    m->H = static_cast<std::uint8_t>(r.At >> 8);
    m->L = static_cast<std::uint8_t>(r.At);
    m->SP = r.At;
    std::copy(r.Data.begin(), r.Data.end(), m->Memory.begin() + r.At);

    // Has to come before the execution, because the words quote the operands and flags the
    // instruction starts from. After ADD B with 3A and C6, A would already be 00 and PC would be
    // past the opcode.
    const FlagExplanation e = ExplainInstruction(*m);
    ExecuteInstruction(*m);
    EXPECT_EQ(e.Line(), r.Line);
    // Ties the hand-written FlagsOut to the real executor, while the next check compares the
    // explanation's own prediction with the same byte. The message tells which of the two
    // disagrees with the row.
    EXPECT_EQ(m->GetFlags(), r.FlagsOut) << "the executor";
    EXPECT_EQ(e.FlagsAfter, r.FlagsOut) << "the rules the words came from";
    // Each part gives the flag's new value, or says it kept the old one.
    for (const std::uint8_t flag : ExplainedFlagOrder) {
        const std::string& part = e.Part(flag);
        // The name ends at the first '=' or space, so both forms work: "CY=1 borrow, 00 < 01"
        // gives CY and "AC unchanged" gives AC.
        const std::string name = part.substr(0, part.find_first_of("= "));
        // The whole part must match. Text that starts like this but goes on falls into the other
        // branch and fails there, since the name is not followed by "=0" or "=1".
        if (part == name + " unchanged") {
            // Compares this flag's bit alone. In SUB_A_keeps_AC the byte goes from 11h to 54h, yet
            // bit 10h is set in both, so "AC unchanged" holds.
            EXPECT_EQ(r.FlagsOut & flag, r.Flags & flag) << part;
        } else {
            // Takes the two characters after the name, "=1" from "CY=1 borrow", and compares them
            // with the flag's bit in FlagsOut. A part that gives a value passes even if that
            // equals the old one, as with "CY=1 was set, stays set".
            EXPECT_EQ(part.substr(name.size(), 2), (r.FlagsOut & flag) != 0 ? "=1" : "=0") << part;
        }
    }
}

// clang-format off
const Row Rows[] = {
    // Additions: the only AC rule, a low-digit sum of ten or more.
    {"ADD_carry_and_AC", {0x80}, 0x3A, 0xC6, 0x00, 0x55, // ADD B
     "ADD B: 3A + C6 = 100h, A = 00; Z=1 result 0; CY=1 carry out of bit 7; "
     "AC=1 low digits A + 6 = 10h ≥ 10; P=1 even number of 1 bits; S=0 bit 7 clear"},
    {"ADD_AC_at_exactly_ten", {0x80}, 0x05, 0x05, 0x00, 0x14,
     "ADD B: 05 + 05 = 0A, A = 0A; Z=0 result not 0; CY=0 no carry out of bit 7; "
     "AC=1 low digits 5 + 5 = 0Ah ≥ 10; P=1 even number of 1 bits; S=0 bit 7 clear"},
    {"ADD_M_nine_clears_AC", {0x86}, 0x08, 0x00, 0x10, 0x04,
     "ADD M: 08 + 01 = 09, A = 09; Z=0 result not 0; CY=0 no carry out of bit 7; "
     "AC=0 low digits 8 + 1 = 9 < 10; P=1 even number of 1 bits; S=0 bit 7 clear", {0x01}},
    {"ACI_carry_in_makes_ten", {0xCE, 0x00}, 0x09, 0x00, 0x01, 0x14,
     "ACI 00: 09 + 00 + CY 1 = 0A, A = 0A; Z=0 result not 0; CY=0 no carry out of bit 7; "
     "AC=1 low digits 9 + 0 + CY 1 = 0Ah ≥ 10; P=1 even number of 1 bits; S=0 bit 7 clear"},
    {"ADC_without_carry_in", {0x88}, 0x80, 0x80, 0x00, 0x45, // ADC B
     "ADC B: 80 + 80 + CY 0 = 100h, A = 00; Z=1 result 0; CY=1 carry out of bit 7; "
     "AC=0 low digits 0 + 0 + CY 0 = 0 < 10; P=1 even number of 1 bits; S=0 bit 7 clear"},
    // Subtractions and compares: CY is the borrow, AC stays.
    {"SUB_A_keeps_AC", {0x97}, 0x3C, 0x00, 0x11, 0x54,
     "SUB A: 3C - 3C = 00; Z=1 result 0; CY=0 no borrow, 3C ≥ 3C; AC unchanged; "
     "P=1 even number of 1 bits; S=0 bit 7 clear"},
    {"SUI_borrows", {0xD6, 0x01}, 0x00, 0x00, 0x00, 0x85,
     "SUI 01: 00 - 01 = FF; Z=0 result not 0; CY=1 borrow, 00 < 01; AC unchanged; "
     "P=1 even number of 1 bits; S=1 bit 7 set"},
    {"SBB_with_borrow_in", {0x98}, 0x05, 0x05, 0x01, 0x85, // SBB B
     "SBB B: 05 - 05 - CY 1 = FF; Z=0 result not 0; CY=1 borrow, 05 < 05 + CY 1; "
     "AC unchanged; P=1 even number of 1 bits; S=1 bit 7 set"},
    {"SBI_FF_with_borrow_always_borrows", {0xDE, 0xFF}, 0x12, 0x00, 0x01, 0x05,
     "SBI FF: 12 - FF - CY 1 = 12; Z=0 result not 0; CY=1 borrow, 12 < FF + CY 1; "
     "AC unchanged; P=1 even number of 1 bits; S=0 bit 7 clear"},
    {"CMP_equal", {0xB8}, 0x42, 0x42, 0x01, 0x44, // CMP B
     "CMP B: 42 - 42 = 00, A stays 42; Z=1 result 0; CY=0 no borrow, 42 ≥ 42; AC unchanged; "
     "P=1 even number of 1 bits; S=0 bit 7 clear"},
    {"CPI_below", {0xFE, 0x80}, 0x7F, 0x00, 0x00, 0x85,
     "CPI 80: 7F - 80 = FF, A stays 7F; Z=0 result not 0; CY=1 borrow, 7F < 80; "
     "AC unchanged; P=1 even number of 1 bits; S=1 bit 7 set"},
    // INR and DCR leave CY and AC alone.
    {"INR_to_00", {0x3C}, 0xFF, 0x00, 0x01, 0x45, // INR A
     "INR A: FF + 1 = 00; Z=1 result 0; CY unchanged; AC unchanged; "
     "P=1 even number of 1 bits; S=0 bit 7 clear"},
    {"DCR_to_FF", {0x05}, 0x00, 0x00, 0x00, 0x84, // DCR B
     "DCR B: 00 - 1 = FF; Z=0 result not 0; CY unchanged; AC unchanged; "
     "P=1 even number of 1 bits; S=1 bit 7 set"},
    {"DCR_M", {0x35}, 0x00, 0x00, 0x10, 0x54,
     "DCR M: 01 - 1 = 00; Z=1 result 0; CY unchanged; AC unchanged; "
     "P=1 even number of 1 bits; S=0 bit 7 clear", {0x01}},
    // Logical operations clear CY and keep AC.
    {"ANA_clears_CY_keeps_AC", {0xA0}, 0x3C, 0x0F, 0x11, 0x14, // ANA B
     "ANA B: 3C AND 0F = 0C; Z=0 result not 0; CY=0 always cleared by ANA; AC unchanged; "
     "P=1 even number of 1 bits; S=0 bit 7 clear"},
    {"XRA_A", {0xAF}, 0x5A, 0x00, 0x01, 0x44,
     "XRA A: 5A XOR 5A = 00; Z=1 result 0; CY=0 always cleared by XRA; AC unchanged; "
     "P=1 even number of 1 bits; S=0 bit 7 clear"},
    {"XRI_odd_parity", {0xEE, 0x01}, 0x00, 0x00, 0x04, 0x00,
     "XRI 01: 00 XOR 01 = 01; Z=0 result not 0; CY=0 always cleared by XRI; AC unchanged; "
     "P=0 odd number of 1 bits; S=0 bit 7 clear"},
    {"ORA_M_sign", {0xB6}, 0x01, 0x00, 0x00, 0x84,
     "ORA M: 01 OR 80 = 81; Z=0 result not 0; CY=0 always cleared by ORA; AC unchanged; "
     "P=1 even number of 1 bits; S=1 bit 7 set", {0x80}},
    // DAA: step 2 alone changes flags.
    {"DAA_second_step_not_taken", {0x27}, 0x12, 0x00, 0x14, 0x14, // after ADD 09 + 09
     "DAA: step 1 (AC set) 12 + 06 = 18, step 2 (high digit 1 ≤ 9, CY clear) not applied, "
     "A = 18; flags unchanged"},
    {"DAA_both_steps", {0x27}, 0x9A, 0x00, 0x00, 0x45,
     "DAA: step 1 (low digit A > 9) 9A + 06 = A0, step 2 (high digit A > 9) A0 + 60 = 100h, "
     "A = 00; Z=1 result 0; CY=1 carry out of bit 7; AC unchanged; P=1 even number of 1 bits; "
     "S=0 bit 7 clear"},
    // 62 + 98 = FA: step 1 carries out of bit 7, and step 2, deciding on the
    // A it was given, keeps that carry.
    {"DAA_first_step_carries", {0x27}, 0xFA, 0x00, 0x00, 0x05,
     "DAA: step 1 (low digit A > 9) FA + 06 = 100h, step 2 (FA > 99) 100h + 60 = 160h, "
     "A = 60; Z=0 result not 0; CY=1 carry out of bit 7; AC unchanged; "
     "P=1 even number of 1 bits; S=0 bit 7 clear"},
    {"DAA_keeps_CY", {0x27}, 0x12, 0x00, 0x01, 0x05,
     "DAA: step 1 (low digit 2 ≤ 9, AC clear) not applied, step 2 (CY set) 12 + 60 = 72, "
     "A = 72; Z=0 result not 0; CY=1 was set, stays set; AC unchanged; "
     "P=1 even number of 1 bits; S=0 bit 7 clear"},
    // Rotates, DAD, STC and CMC change CY only.
    {"RAL_to_zero_leaves_Z", {0x17}, 0x80, 0x00, 0x00, 0x01,
     "RAL: 80 rotated left through CY 0 = 00; Z unchanged; CY=1 bit 7 of 80 rotated out; "
     "AC unchanged; P unchanged; S unchanged"},
    {"RLC_clears_CY", {0x07}, 0x7F, 0x00, 0x01, 0x00,
     "RLC: 7F rotated left = FE; Z unchanged; CY=0 bit 7 of 7F rotated out; AC unchanged; "
     "P unchanged; S unchanged"},
    {"RAR_carry_into_bit_7", {0x1F}, 0x01, 0x00, 0x01, 0x01,
     "RAR: 01 rotated right through CY 1 = 80; Z unchanged; CY=1 bit 0 of 01 rotated out; "
     "AC unchanged; P unchanged; S unchanged"},
    {"DAD_H_carry", {0x29}, 0x00, 0x00, 0x40, 0x41,
     "DAD H: HL 8000 + HL 8000 = 10000h, HL = 0000; Z unchanged; CY=1 carry out of bit 15; "
     "AC unchanged; P unchanged; S unchanged", {}, 0x8000},
    {"DAD_B_clears_CY", {0x09}, 0x00, 0x12, 0x01, 0x00,
     "DAD B: HL 9000 + BC 1200 = A200, HL = A200; Z unchanged; CY=0 no carry out of bit 15; "
     "AC unchanged; P unchanged; S unchanged"},
    {"STC", {0x37}, 0x00, 0x00, 0x00, 0x01,
     "STC: CY set; Z unchanged; CY=1 set by STC; AC unchanged; P unchanged; S unchanged"},
    {"CMC", {0x3F}, 0x00, 0x00, 0x41, 0x40,
     "CMC: CY complemented; Z unchanged; CY=0 complement of 1; AC unchanged; P unchanged; "
     "S unchanged"},
    // POP PSW: every flag from its bit; bits 1, 3 and 5 are dropped.
    {"POP_PSW_2A_clears_all", {0xF1}, 0x00, 0x00, 0xD5, 0x00,
     "POP PSW: A = 00, flag byte 2A (bits 1, 3 and 5 dropped); Z=0 bit 6 of 2A; "
     "CY=0 bit 0 of 2A; AC=0 bit 4 of 2A; P=0 bit 2 of 2A; S=0 bit 7 of 2A", {0x2A, 0x00}},
    {"POP_PSW_FF_sets_all", {0xF1}, 0x00, 0x00, 0x00, 0xD5,
     "POP PSW: A = 12, flag byte FF (bits 1, 3 and 5 dropped); Z=1 bit 6 of FF; "
     "CY=1 bit 0 of FF; AC=1 bit 4 of FF; P=1 bit 2 of FF; S=1 bit 7 of FF", {0xFF, 0x12}},
    {"POP_PSW_D5", {0xF1}, 0x00, 0x00, 0x00, 0xD5,
     "POP PSW: A = 80, flag byte D5; Z=1 bit 6 of D5; CY=1 bit 0 of D5; AC=1 bit 4 of D5; "
     "P=1 bit 2 of D5; S=1 bit 7 of D5", {0xD5, 0x80}},
    // Everything else changes no flag.
    {"MVI", {0x3E, 0x3F}, 0x00, 0x00, 0xD5, 0xD5, "MVI A,3F: flags unchanged"},
    {"LXI", {0x21, 0x00, 0x20}, 0x00, 0x00, 0x00, 0x00, "LXI H,2000: flags unchanged"},
    {"JNZ", {0xC2, 0x03, 0x80}, 0x00, 0x00, 0x00, 0x00, "JNZ 8003: flags unchanged"},
    {"POP_B", {0xC1}, 0x00, 0x00, 0x01, 0x01, "POP B: flags unchanged", {0x00, 0x00}},
    {"CMA", {0x2F}, 0x00, 0x00, 0x00, 0x00, "CMA: flags unchanged"},
    {"HLT", {0x76}, 0x00, 0x00, 0x44, 0x44, "HLT: flags unchanged"},
    {"unimplemented", {0x08}, 0x00, 0x00, 0x11, 0x11,
     "opcode 08, not implemented: flags unchanged"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Families, ExplainRow, ::testing::ValuesIn(Rows),
                         [](const auto& info) { return std::string(info.param.Name); });

// The window shows each flag's part on its own, and "unchanged" parts for an
// instruction whose line names no flag.
TEST(FlagExplanation, EachFlagHasItsPart) {
    auto m = std::make_unique<MachineState>();
    // Set by hand because this state does not go through ResetForRun.
    m->PC = 0x8000;
    m->Memory[0x8000] = 0x80; // ADD B
    m->A = 0x3A;
    m->B = 0xC6;
    const FlagExplanation add = ExplainInstruction(*m);
    EXPECT_EQ(add.Instruction, "ADD B");
    // The summary is the line up to its first flag part: operands, full sum and the new A, without
    // any flag.
    EXPECT_EQ(add.Summary, "ADD B: 3A + C6 = 100h, A = 00");
    // The two tens differ: 10h is the hexadecimal sum of the low digits, 10 + 6 = 16, and the 10
    // after ≥ is the decimal limit.
    EXPECT_EQ(add.Part(FlagAC), "AC=1 low digits A + 6 = 10h ≥ 10");
    EXPECT_EQ(add.Part(FlagS), "S=0 bit 7 clear");

    // Nothing was executed, so PC still points here and replacing the opcode is enough for the
    // second explanation.
    m->Memory[0x8000] = 0x78; // MOV A,B
    const FlagExplanation mov = ExplainInstruction(*m);
    // When this is false, Line() puts one "flags unchanged" in place of the separate parts, but
    // Part() still answers for a single flag.
    EXPECT_FALSE(mov.ChangesFlags);
    EXPECT_EQ(mov.Part(FlagCY), "CY unchanged");
    EXPECT_EQ(mov.Line(), "MOV A,B: flags unchanged");
}

// The chip model: V and K each by its own rule, after the other parts, with
// the values as the executor leaves them.
struct ChipRow {
    const char* Name;
    std::vector<std::uint8_t> Code;
    std::uint8_t A;
    // Register pairs with the first register in the high byte: C600h in BC gives ADD B the operand
    // C6h. DAD, DSUB, INX and DCX rows use the full 16 bits.
    std::uint16_t BC, HL;
    std::uint8_t Flags; // the chip's flag byte, K and V included
    // Full text of the part. The result in brackets is cut to the operand size, so 3A + C6 appears
    // as 00 and not as 100h.
    const char* V;
    // After arithmetic and logic this is the new V xor the new S: 7F + 01 = 80 has both set,
    // giving 0, while 80 - 01 = 7F has V alone, giving 1. INX and DCX rows report a 16-bit wrap
    // instead.
    const char* K;
};

void PrintTo(const ChipRow& r, std::ostream* os) {
    *os << r.Name;
}

class ExplainChipRow : public ::testing::TestWithParam<ChipRow> {};

TEST_P(ExplainChipRow, VAndKByTheChipsRules) {
    const ChipRow& r = GetParam();
    auto m = std::make_unique<MachineState>();
    m->ResetForRun();
    // Has to precede the explanation and the execution, as both depend on the model. Opcode 08 is
    // DSUB in these rows, while the first table, which does not select Chip, expects it to be "not
    // implemented".
    SetProcessorModel(*m, ProcessorModel::Chip);
    std::copy(r.Code.begin(), r.Code.end(), m->Memory.begin() + 0x8000);
    m->A = r.A;
    m->B = static_cast<std::uint8_t>(r.BC >> 8);
    m->C = static_cast<std::uint8_t>(r.BC);
    m->H = static_cast<std::uint8_t>(r.HL >> 8);
    m->L = static_cast<std::uint8_t>(r.HL);
    // Matters to the POP PSW row, the one here that reads the stack. The byte 22h stored there is
    // bit 1 (02h) plus bit 5 (20h), so both flags come out set.
    m->SP = 0x9000;
    m->Memory[0x9000] = 0x22; // the flag byte POP PSW takes: K and V
    // Old V and K values give the rows something to disprove: ANA_clears_V starts with V set and
    // must end with V=0, and RAL_keeps_both starts with both set.
    m->SetFlags(r.Flags);

    const FlagExplanation e = ExplainInstruction(*m);
    ExecuteInstruction(*m);
    EXPECT_EQ(e.Part(FlagV), r.V);
    EXPECT_EQ(e.Part(FlagK), r.K);
    // Covers the flags whose words this table does not check, and the values behind "unchanged"
    // parts, which the comparisons below skip.
    EXPECT_EQ(e.FlagsAfter, m->GetFlags()) << "the rules the words came from";
    const std::string v = e.Part(FlagV), k = e.Part(FlagK);
    // An unchanged part carries no digit to compare. Otherwise its first three characters must
    // agree with the flag the executor has just left in the machine.
    if (v != "V unchanged") {
        EXPECT_EQ(v.substr(0, 3), m->V ? "V=1" : "V=0");
    }
    if (k != "K unchanged") {
        EXPECT_EQ(k.substr(0, 3), m->K ? "K=1" : "K=0");
    }
    // Without a flag change the line ends in "flags unchanged" and has no separate parts, so the
    // order is checked just for instructions that change some flag.
    if (e.ChangesFlags) {
        const std::string tail = "; " + v + "; " + k;
        // Cuts as many characters from the end as the tail has, so nothing may follow K. For RAL
        // the tail is "; V unchanged; K unchanged".
        EXPECT_EQ(e.Line().substr(e.Line().size() - tail.size()), tail);
    }
}

// Short names for the Flags column of the table below, where V | K starts a row with both bits
// set.
constexpr std::uint8_t V = FlagV, K = FlagK;

// clang-format off
const ChipRow ChipRows[] = {
    {"ADI_overflow", {0xC6, 0x01}, 0x7F, 0, 0, 0,
     "V=1 signed overflow (7F + 01 = 80)", "K=0 V xor S (1 xor 1)"},
    {"ACI_carry_in", {0xCE, 0x00}, 0x7F, 0, 0, FlagCY,
     "V=1 signed overflow (7F + 00 + CY 1 = 80)", "K=0 V xor S (1 xor 1)"},
    {"ADD_no_overflow", {0x80}, 0x3A, 0xC600, 0, V | K,
     "V=0 no signed overflow (3A + C6 = 00)", "K=0 V xor S (0 xor 0)"},
    {"SUI_overflow", {0xD6, 0x01}, 0x80, 0, 0, 0,
     "V=1 signed overflow (80 - 01 = 7F)", "K=1 V xor S (1 xor 0)"},
    {"SBB_borrow_in", {0x98}, 0x80, 0x0000, 0, FlagCY,
     "V=1 signed overflow (80 - 00 - CY 1 = 7F)", "K=1 V xor S (1 xor 0)"},
    {"CMP_keeps_A", {0xB8}, 0x80, 0x0100, 0, 0,
     "V=1 signed overflow (80 - 01 = 7F)", "K=1 V xor S (1 xor 0)"},
    {"INR_7F", {0x3C}, 0x7F, 0, 0, 0,
     "V=1 signed overflow (7F + 1 = 80)", "K=0 V xor S (1 xor 1)"},
    {"DCR_B_80", {0x05}, 0, 0x8000, 0, 0,
     "V=1 signed overflow (80 - 1 = 7F)", "K=1 V xor S (1 xor 0)"},
    {"ANA_clears_V", {0xA0}, 0x80, 0xFF00, 0, V,
     "V=0 always cleared by ANA", "K=1 V xor S (0 xor 1)"},
    {"ORI_clears_V", {0xF6, 0x01}, 0x00, 0, 0, V,
     "V=0 always cleared by ORI", "K=0 V xor S (0 xor 0)"},
    {"DAD_overflow", {0x09}, 0, 0x0001, 0x7FFF, 0,
     "V=1 signed overflow of the 16-bit sum (7FFF + 0001 = 8000)", "K=1 V xor S (1 xor 0)"},
    {"DAA_correction", {0x27}, 0x7A, 0, 0, 0,
     "V=1 signed overflow adding the correction (7A + 06 = 80)", "K=0 V xor S (1 xor 1)"},
    {"DSUB_second_step", {0x08}, 0, 0x0001, 0x8000, 0,
     "V=1 signed overflow of H - B (80 - 00 - borrow 1 = 7F)", "K=1 V xor S (1 xor 0)"},
    {"INX_wraps", {0x23}, 0, 0, 0xFFFF, V,
     "V unchanged", "K=1 INX wrapped FFFF to 0000"},
    {"DCX_no_wrap", {0x0B}, 0, 0x0001, 0, K,
     "V unchanged", "K=0 DCX did not wrap 0001 to 0000"},
    {"DCX_wraps", {0x0B}, 0, 0x0000, 0, 0,
     "V unchanged", "K=1 DCX wrapped 0000 to FFFF"},
    {"POP_PSW", {0xF1}, 0, 0, 0, 0, "V=1 bit 1 of 22", "K=1 bit 5 of 22"},
    {"RAL_keeps_both", {0x17}, 0x80, 0, 0, V | K, "V unchanged", "K unchanged"},
    {"MOV_keeps_both", {0x78}, 0, 0, 0, V, "V unchanged", "K unchanged"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Chip, ExplainChipRow, ::testing::ValuesIn(ChipRows),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FlagExplanation, ChipLineEndsWithVThenK) {
    auto m = std::make_unique<MachineState>();
    m->ResetForRun();
    SetProcessorModel(*m, ProcessorModel::Chip);
    m->Memory[m->PC] = 0xC6; // ADI 01
    m->Memory[m->PC + 1] = 0x01;
    m->A = 0x7F;
    // The prefix gives K before V and shows the values after the instruction, while the parts at
    // the end come as V, then K. AC follows another rule here than in the first table: a carry out
    // of bit 3, 15 + 1 = 16, and not a low-digit sum of ten. P is 0 because 80h has a single 1
    // bit.
    EXPECT_EQ(ExplainInstruction(*m).Line(),
              "ADI 01: K=0 V=1; Z=0 result not 0; CY=0 no carry out of bit 7; "
              "AC=1 carry out of bit 3 (15 + 1 = 16); P=0 odd number of 1 bits; S=1 bit 7 set; "
              "V=1 signed overflow (7F + 01 = 80); K=0 V xor S (1 xor 1)");
    m->Memory[m->PC] = 0x78; // MOV A,B
    // The K and V prefix stays even when no flag changes. The 01 left behind the opcode plays no
    // part, as MOV A,B is one byte long.
    EXPECT_EQ(ExplainInstruction(*m).Line(), "MOV A,B: K=0 V=0; flags unchanged");
}

// The operand bytes wrap at FFFFh as the executor fetches them.
TEST(FlagExplanation, OperandAfterFFFFIsAt0000) {
    auto m = std::make_unique<MachineState>();
    // The opcode takes the last address, so its operand address FFFFh + 1 = 10000h has to be cut
    // to 16 bits, giving 0000h.
    m->PC = 0xFFFF;
    m->Memory[0xFFFF] = 0xC6; // ADI
    m->Memory[0x0000] = 0x01;
    m->A = 0xFF;
    // The summary quotes the operand it fetched, so a byte read from anywhere but 0000h would show
    // up in the text unless it also held 01.
    EXPECT_EQ(ExplainInstruction(*m).Summary, "ADI 01: FF + 01 = 100h, A = 00");
}

} // namespace
} // namespace pelmora

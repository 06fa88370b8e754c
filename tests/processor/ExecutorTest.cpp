// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/Executor.h"

#include "processor/OpcodeTable.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

// Flag byte bits, as PUSH PSW stores them.
constexpr std::uint8_t FlagS = 0x80, FlagZ = 0x40, FAc = 0x10, FlagP = 0x04, FCy = 0x01;

// Every field has a default, so a row names just the registers it cares about. The same default
// applies to an expected state: a register that the instruction leaves alone must be repeated in
// Out, or the row expects 0 there. Leaving F out of Out likewise expects all five flags clear.
struct Regs {
    std::uint8_t A = 0, B = 0, C = 0, D = 0, E = 0, H = 0, L = 0;
    std::uint8_t F = 0;
    // The default stack top puts a two-byte push at FFEFh (high byte) and FFEEh (low byte), which
    // is where the PUSH and CALL rows look for it.
    std::uint16_t SP = 0xFFF0;
};

using Bytes = std::vector<std::pair<std::uint16_t, std::uint8_t>>;

// One instruction at `at`: the state before, the whole state after. Memory
// not named in memOut must come out as it went in.
struct Case {
    // GoogleTest uses this as part of the test name, so it must be unique within its table and
    // hold just letters, digits and underscores.
    const char* Name;
    std::vector<std::uint8_t> Code;
    Regs In;
    Regs Out;
    // The cost of the one instruction, not a total; RunCase adds it to the count the machine
    // starts with.
    int Tstates;
    // Written after Code, so it can also supply operand bytes that lie beyond the end of Code, as
    // the rows at FFFFh do.
    Bytes MemIn{};
    Bytes MemOut{};
    std::uint16_t At = 0x8000;
    int PcOut = -1; // -1: the byte after the instruction
};

// GoogleTest finds this overload through the namespace of Case and uses it when it prints a
// parameter. Without it a failing row would be shown as a dump of raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.Name;
}

// Replaces registers, flags and SP and leaves memory, ports, PC, T-states and Halted as they are.
// RunCase depends on that when it turns a copy of the start state into the expected one.
void Load(MachineState& m, const Regs& r) {
    m.A = r.A;
    m.B = r.B;
    m.C = r.C;
    m.D = r.D;
    m.E = r.E;
    m.H = r.H;
    m.L = r.L;
    // The mask is nonzero exactly when the flag's bit is set, so F = D5h sets all five flags. Bits
    // 1, 3 and 5 of F have no field to go to and are ignored.
    m.S = r.F & FlagS;
    m.Z = r.F & FlagZ;
    m.AC = r.F & FAc;
    m.P = r.F & FlagP;
    m.CY = r.F & FCy;
    m.SP = r.SP;
}

// Pairs are written in order, so the later one wins if an address appears twice.
void Poke(MachineState& m, const Bytes& bytes) {
    for (const auto& [address, value] : bytes)
        m.Memory[address] = value;
}

std::string Describe(const MachineState& m) {
    // The longest line, with a 20-character T-state count and the halted suffix, takes 88
    // characters, so nothing is cut off. New fields must keep within this size, because snprintf
    // would silently truncate and hide a difference at the end.
    char text[160];
    std::snprintf(text, sizeof text,
                  "A=%02X B=%02X C=%02X D=%02X E=%02X H=%02X L=%02X F=%c%c%c%c%c SP=%04X "
                  "PC=%04X T=%lld%s",
                  m.A, m.B, m.C, m.D, m.E, m.H, m.L, m.S ? 'S' : '-', m.Z ? 'Z' : '-',
                  m.AC ? 'A' : '-', m.P ? 'P' : '-', m.CY ? 'C' : '-', m.SP, m.PC,
                  static_cast<long long>(m.TStates), m.Halted ? " halted" : "");
    return text;
}

// Registers, flags and T-states compare as one readable line; memory and
// ports byte by byte, naming the first difference.
void ExpectSameState(const MachineState& got, const MachineState& want) {
    // Halted is part of the text, so an instruction that halts or fails to halt unexpectedly is
    // caught here too.
    EXPECT_EQ(Describe(got), Describe(want));
    // The index is an int because a 16-bit counter would wrap to 0 and never reach 65536.
    for (int i = 0; i < 65536; ++i)
        if (got.Memory[i] != want.Memory[i]) {
            // The hex setting stays on for the whole message, so the address and both values print
            // in hex. The int casts keep the bytes from being printed as characters.
            ADD_FAILURE() << "Memory[" << std::hex << i << "] = " << int(got.Memory[i])
                          << ", expected " << int(want.Memory[i]);
            // One wrong address is enough to act on; going on could report thousands of
            // differences for a single stray block of writes.
            break;
        }
    EXPECT_TRUE(got.Ports == want.Ports);
}

// Sets up the machine, copies it, edits the copy into the expected state and then runs the
// instruction on the first one. Since the expectation starts as a copy, whatever a row doesn't
// mention in memory or ports has to come out unchanged.
void RunCase(const Case& c) {
    auto m = std::make_unique<MachineState>();
    Load(*m, c.In);
    // The cast wraps each address at 65536, so code placed at FFFEh continues at 0000h.
    for (std::size_t i = 0; i < c.Code.size(); ++i)
        m->Memory[static_cast<std::uint16_t>(c.At + i)] = c.Code[i];
    Poke(*m, c.MemIn);
    m->PC = c.At;
    m->TStates = 1000; // T-states add to what is there

    // The copy has to be taken after all the setup and before the run, or it would miss the code
    // bytes or already contain the result.
    auto want = std::make_unique<MachineState>(*m);
    Load(*want, c.Out);
    Poke(*want, c.MemOut);
    // For a one-byte instruction at FFFFh the sum is 10000h, which the cast turns into 0000h. The
    // default counts the bytes in Code, so a row that supplies operands through MemIn must give
    // PcOut: MVI at FFFFh has one byte in Code but ends at 0001h.
    want->PC = static_cast<std::uint16_t>(c.PcOut >= 0 ? c.PcOut : c.At + c.Code.size());
    want->TStates = 1000 + c.Tstates;

    ExecuteInstruction(*m);
    ExpectSameState(*m, *want);
}

// The fixture holds no state; it exists to bind the row type to the test below, so adding coverage
// means adding a row and no code.
class Exec : public testing::TestWithParam<Case> {};

TEST_P(Exec, OneInstruction) {
    RunCase(GetParam());
}

// Names each test after its row instead of its index, giving for example
// DataTransfer/Exec.OneInstruction/MOV_B_C, which can be picked with a test filter.
std::string NameOf(const testing::TestParamInfo<Case>& info) {
    return info.param.Name;
}

// clang-format off
const Case DataTransfer[] = {
    {"MOV_B_C", {0x41}, {.C = 0x5A}, {.B = 0x5A, .C = 0x5A}, 4},
    {"MOV_A_B_keeps_flags", {0x78}, {.A = 1, .F = 0xD5}, {.F = 0xD5}, 4},
    {"MOV_A_M", {0x7E}, {.H = 0x20}, {.A = 0x99, .H = 0x20}, 7, {{0x2000, 0x99}}},
    {"MOV_M_A", {0x77}, {.A = 0x3C, .H = 0x20, .L = 0x01}, {.A = 0x3C, .H = 0x20, .L = 0x01}, 7,
     {}, {{0x2001, 0x3C}}},
    {"MOV_L_M_reads_before_writing", {0x6E}, {.H = 0x20, .L = 0x10}, {.H = 0x20, .L = 0x77}, 7,
     {{0x2010, 0x77}}},
    {"MVI_A", {0x3E, 0x7F}, {}, {.A = 0x7F}, 7},
    {"MVI_E", {0x1E, 0x80}, {}, {.E = 0x80}, 7},
    {"MVI_M", {0x36, 0x55}, {.H = 0x30}, {.H = 0x30}, 10, {}, {{0x3000, 0x55}}},
    {"LXI_B", {0x01, 0x02, 0x01}, {}, {.B = 0x01, .C = 0x02}, 10},
    {"LXI_D", {0x11, 0xFF, 0x7F}, {}, {.D = 0x7F, .E = 0xFF}, 10},
    {"LXI_H", {0x21, 0x34, 0x12}, {}, {.H = 0x12, .L = 0x34}, 10},
    {"LXI_SP", {0x31, 0xCD, 0xAB}, {}, {.SP = 0xABCD}, 10},
    {"LDA", {0x3A, 0x00, 0x20}, {}, {.A = 0x77}, 13, {{0x2000, 0x77}}},
    {"STA", {0x32, 0x10, 0x20}, {.A = 0x88}, {.A = 0x88}, 13, {}, {{0x2010, 0x88}}},
    {"LHLD", {0x2A, 0x00, 0x20}, {}, {.H = 0x12, .L = 0x34}, 16, {{0x2000, 0x34}, {0x2001, 0x12}}},
    {"SHLD", {0x22, 0x00, 0x20}, {.H = 0x12, .L = 0x34}, {.H = 0x12, .L = 0x34}, 16, {},
     {{0x2000, 0x34}, {0x2001, 0x12}}},
    {"LDAX_B", {0x0A}, {.B = 0x20, .C = 0x05}, {.A = 0x66, .B = 0x20, .C = 0x05}, 7,
     {{0x2005, 0x66}}},
    {"LDAX_D", {0x1A}, {.D = 0x21}, {.A = 0x67, .D = 0x21}, 7, {{0x2100, 0x67}}},
    {"STAX_B", {0x02}, {.A = 0x11, .B = 0x20, .C = 0x06}, {.A = 0x11, .B = 0x20, .C = 0x06}, 7, {},
     {{0x2006, 0x11}}},
    {"STAX_D", {0x12}, {.A = 0x22, .D = 0x20, .E = 0x07}, {.A = 0x22, .D = 0x20, .E = 0x07}, 7, {},
     {{0x2007, 0x22}}},
    {"XCHG", {0xEB}, {.D = 1, .E = 2, .H = 3, .L = 4}, {.D = 3, .E = 4, .H = 1, .L = 2}, 4},
    {"NOP", {0x00}, {.A = 9, .F = 0xD5}, {.A = 9, .F = 0xD5}, 4},
};

// The carry rows pin down widths. In SBB_B_FF_borrow the operand and the borrow make FFh + 1 =
// 100h, so A returns to 37h but CY must be set; adding them in 8 bits would give 0 and lose the
// borrow. In ACI_0_9_carry the incoming carry counts towards AC: 9 + 0 + 1 = 10.
const Case Arithmetic[] = {
    // Rule AC: a low-digit sum of 10 or more, not 16.
    {"ADD_B_5_5_AC", {0x80}, {.A = 0x05, .B = 0x05}, {.A = 0x0A, .B = 0x05, .F = FAc | FlagP}, 4},
    {"ADD_B_8_1_no_AC", {0x80}, {.A = 0x08, .B = 0x01}, {.A = 0x09, .B = 0x01, .F = FlagP}, 4},
    {"ADD_B_clears_AC", {0x80}, {.A = 0x01, .B = 0x01, .F = FAc}, {.A = 0x02, .B = 0x01}, 4},
    {"ADD_A", {0x87}, {.A = 0x44}, {.A = 0x88, .F = FlagS | FlagP}, 4},
    {"ADD_M", {0x86}, {.A = 0x10, .H = 0x20}, {.A = 0x32, .H = 0x20}, 7, {{0x2000, 0x22}}},
    {"ADI_FF_1", {0xC6, 0x01}, {.A = 0xFF}, {.F = FlagZ | FAc | FlagP | FCy}, 7},
    {"ADC_B_carry_in", {0x88}, {.A = 0xF0, .B = 0x0F, .F = FCy},
     {.B = 0x0F, .F = FlagZ | FAc | FlagP | FCy}, 4},
    {"ADC_M", {0x8E}, {.A = 0x01, .H = 0x20, .F = FCy}, {.A = 0x03, .H = 0x20, .F = FlagP}, 7,
     {{0x2000, 0x01}}},
    {"ACI_0_9_carry", {0xCE, 0x00}, {.A = 0x09, .F = FCy}, {.A = 0x0A, .F = FAc | FlagP}, 7},
    // Subtractions: CY is the borrow, AC untouched.
    {"SUB_A_keeps_AC", {0x97}, {.A = 0x3C, .F = FAc | FCy}, {.F = FlagZ | FAc | FlagP}, 4},
    {"SUB_M", {0x96}, {.A = 0x10, .H = 0x20}, {.A = 0x0F, .H = 0x20, .F = FlagP}, 7, {{0x2000, 0x01}}},
    {"SUI_0_1", {0xD6, 0x01}, {}, {.A = 0xFF, .F = FlagS | FlagP | FCy}, 7},
    {"SBB_B_no_borrow", {0x98}, {.A = 0x07, .B = 0x02}, {.A = 0x05, .B = 0x02, .F = FlagP}, 4},
    {"SBB_B_5_5_borrow", {0x98}, {.A = 0x05, .B = 0x05, .F = FCy},
     {.A = 0xFF, .B = 0x05, .F = FlagS | FlagP | FCy}, 4},
    {"SBB_B_FF_borrow", {0x98}, {.A = 0x37, .B = 0xFF, .F = FCy}, {.A = 0x37, .B = 0xFF, .F = FCy},
     4},
    {"SBB_M", {0x9E}, {.A = 0x10, .H = 0x20, .F = FCy}, {.A = 0x0E, .H = 0x20}, 7,
     {{0x2000, 0x01}}},
    {"SBI_5_5_borrow", {0xDE, 0x05}, {.A = 0x05, .F = FCy}, {.A = 0xFF, .F = FlagS | FlagP | FCy}, 7},
    // Compares: flags of the subtraction, A kept.
    {"CMP_B_equal", {0xB8}, {.A = 0x42, .B = 0x42}, {.A = 0x42, .B = 0x42, .F = FlagZ | FlagP}, 4},
    {"CMP_B_below", {0xB8}, {.A = 0x01, .B = 0x02}, {.A = 0x01, .B = 0x02, .F = FlagS | FlagP | FCy}, 4},
    {"CMP_B_unsigned_above", {0xB8}, {.A = 0x80, .B = 0x01, .F = FAc},
     {.A = 0x80, .B = 0x01, .F = FAc}, 4},
    {"CMP_M", {0xBE}, {.A = 0x05, .H = 0x20}, {.A = 0x05, .H = 0x20, .F = FlagS | FlagP | FCy}, 7,
     {{0x2000, 0x06}}},
    {"CPI_equal", {0xFE, 0x42}, {.A = 0x42, .F = FCy}, {.A = 0x42, .F = FlagZ | FlagP}, 7},
};

// INR and DCR set S, Z and P and leave CY and AC alone, even when a digit carries: INR_L goes from
// 0Fh to 10h with AC still clear. INX and DCX change no flag, and DAD changes just CY: 8000h +
// 8000h = 10000h leaves HL at 0 with CY set, while Z keeps its old value.
const Case IncrementDecrement[] = {
    {"INR_A_FF_keeps_CY_AC", {0x3C}, {.A = 0xFF, .F = FCy | FAc}, {.F = FlagZ | FlagP | FCy | FAc}, 4},
    {"INR_L", {0x2C}, {.L = 0x0F, .F = FlagZ}, {.L = 0x10}, 4},
    {"DCR_B_00", {0x05}, {}, {.B = 0xFF, .F = FlagS | FlagP}, 4},
    {"INR_M", {0x34}, {.H = 0x20}, {.H = 0x20, .F = FlagS}, 10, {{0x2000, 0x7F}}, {{0x2000, 0x80}}},
    {"DCR_M", {0x35}, {.H = 0x20}, {.H = 0x20, .F = FlagZ | FlagP}, 10, {{0x2000, 0x01}}, {{0x2000, 0}}},
    {"INX_H_carries", {0x23}, {.H = 0x12, .L = 0xFF}, {.H = 0x13}, 6},
    {"INX_D", {0x13}, {.E = 0x01}, {.E = 0x02}, 6},
    {"INX_SP_FFFF", {0x33}, {.F = FlagZ, .SP = 0xFFFF}, {.F = FlagZ, .SP = 0x0000}, 6},
    {"DCX_B_0000", {0x0B}, {}, {.B = 0xFF, .C = 0xFF}, 6},
    {"DCX_H", {0x2B}, {.H = 0x10}, {.H = 0x0F, .L = 0xFF}, 6},
    {"DCX_SP_0000", {0x3B}, {.SP = 0}, {.SP = 0xFFFF}, 6},
    {"DAD_H_8000", {0x29}, {.H = 0x80, .F = FlagZ}, {.F = FlagZ | FCy}, 10},
    {"DAD_B_clears_CY", {0x09}, {.B = 0x12, .C = 0x34, .H = 0x11, .L = 0x11, .F = FCy},
     {.B = 0x12, .C = 0x34, .H = 0x23, .L = 0x45}, 10},
    {"DAD_D", {0x19}, {.D = 0x00, .E = 0xFF, .L = 0x01}, {.E = 0xFF, .H = 0x01}, 10},
    {"DAD_SP", {0x39}, {.L = 0x01, .SP = 0xFFFF}, {.F = FCy, .SP = 0xFFFF}, 10},
};

// DAA traces: 9Ah + 06h = A0h, and + 60h = 100h, leaving 00h with CY. FFh + 06h = 105h, and + 60h
// = 165h, leaving 65h with CY. 91h with AC set gets the low step alone and ends at 97h. AC comes
// out as it went in. In the rotates, RLC and RRC copy the bit that falls out into both CY and the
// other end, while RAL and RAR shift the old CY in.
const Case DecimalLogicRotate[] = {
    // DAA: the low step changes no flag; S, Z, P, CY move only with the high step.
    {"DAA_after_9_plus_9", {0x27}, {.A = 0x12, .F = FAc | FlagP}, {.A = 0x18, .F = FAc | FlagP}, 4},
    {"DAA_low_step_leaves_flags", {0x27}, {.A = 0x12, .F = FAc | FlagZ}, {.A = 0x18, .F = FAc | FlagZ}, 4},
    {"DAA_9A_both_steps", {0x27}, {.A = 0x9A}, {.A = 0x00, .F = FlagZ | FlagP | FCy}, 4},
    // FAh (62 + 98): the high step decides on the A that came in and keeps
    // the low step's carry: 160 in decimal.
    {"DAA_FA_carries_into_high_step", {0x27}, {.A = 0xFA}, {.A = 0x60, .F = FlagP | FCy}, 4},
    {"DAA_FF_AC_carries", {0x27}, {.A = 0xFF, .F = FAc}, {.A = 0x65, .F = FAc | FlagP | FCy}, 4},
    {"DAA_91_AC_high_90_not_adjusted", {0x27}, {.A = 0x91, .F = FAc}, {.A = 0x97, .F = FAc}, 4},
    {"DAA_CY_forces_high_step", {0x27}, {.A = 0x00, .F = FCy}, {.A = 0x60, .F = FlagP | FCy}, 4},
    {"DAA_A0", {0x27}, {.A = 0xA0, .F = FlagS}, {.A = 0x00, .F = FlagZ | FlagP | FCy}, 4},
    // Logical: S, Z, P from the result, CY cleared, AC kept.
    {"ANA_B", {0xA0}, {.A = 0xF0, .B = 0x3C, .F = FCy | FAc}, {.A = 0x30, .B = 0x3C, .F = FAc | FlagP},
     4},
    {"XRA_A", {0xAF}, {.A = 0x5A, .F = FCy}, {.F = FlagZ | FlagP}, 4},
    {"ORA_M", {0xB6}, {.A = 0x01, .H = 0x20}, {.A = 0x81, .H = 0x20, .F = FlagS | FlagP}, 7,
     {{0x2000, 0x80}}},
    {"ANA_M", {0xA6}, {.A = 0xFF, .H = 0x20}, {.A = 0x01, .H = 0x20}, 7, {{0x2000, 0x01}}},
    {"XRA_M", {0xAE}, {.A = 0xFF, .H = 0x20}, {.A = 0xFE, .H = 0x20, .F = FlagS}, 7, {{0x2000, 0x01}}},
    {"ANI", {0xE6, 0x0F}, {.A = 0xFF, .F = FCy}, {.A = 0x0F, .F = FlagP}, 7},
    {"XRI", {0xEE, 0xFF}, {.A = 0x0F}, {.A = 0xF0, .F = FlagS | FlagP}, 7},
    {"ORI_keeps_AC", {0xF6, 0x00}, {.F = FCy | FAc}, {.F = FlagZ | FlagP | FAc}, 7},
    // Rotates and carry: only CY.
    {"RLC", {0x07}, {.A = 0x81, .F = FlagZ}, {.A = 0x03, .F = FlagZ | FCy}, 4},
    {"RRC", {0x0F}, {.A = 0x01, .F = FlagZ}, {.A = 0x80, .F = FlagZ | FCy}, 4},
    {"RRC_clears_CY", {0x0F}, {.A = 0x02, .F = FCy}, {.A = 0x01}, 4},
    {"RAL_80", {0x17}, {.A = 0x80}, {.A = 0x00, .F = FCy}, 4},
    {"RAL_carry_in", {0x17}, {.A = 0x01, .F = FCy}, {.A = 0x03}, 4},
    {"RAR_01_carry", {0x1F}, {.A = 0x01, .F = FCy}, {.A = 0x80, .F = FCy}, 4},
    {"RAR_02", {0x1F}, {.A = 0x02}, {.A = 0x01}, 4},
    {"CMA", {0x2F}, {.A = 0x51, .F = FlagZ}, {.A = 0xAE, .F = FlagZ}, 4},
    {"CMC_set", {0x3F}, {.F = FCy | FlagS}, {.F = FlagS}, 4},
    {"CMC_clear", {0x3F}, {}, {.F = FCy}, 4},
    {"STC", {0x37}, {.F = FCy}, {.F = FCy}, 4},
};

// The fields are positional, so a row that sets PcOut must also spell out MemIn, MemOut and At. A
// CALL at 8000h pushes 8003h, high byte first, so 80h lands at FFEFh and 03h at FFEEh. The last
// row requires the target to be read after those pushes: the operand 9000h has been replaced by
// 8003h by then.
const Case BranchStack[] = {
    {"JMP", {0xC3, 0x00, 0x90}, {}, {}, 10, {}, {}, 0x8000, 0x9000},
    {"JNZ_not_taken", {0xC2, 0x00, 0x90}, {.F = FlagZ}, {.F = FlagZ}, 7},
    {"JNZ_taken", {0xC2, 0x00, 0x90}, {}, {}, 10, {}, {}, 0x8000, 0x9000},
    {"CALL", {0xCD, 0x00, 0x90}, {}, {.SP = 0xFFEE}, 18, {}, {{0xFFEF, 0x80}, {0xFFEE, 0x03}},
     0x8000, 0x9000},
    {"CNZ_not_taken", {0xC4, 0x00, 0x90}, {.F = FlagZ}, {.F = FlagZ}, 9},
    {"CZ_taken", {0xCC, 0x00, 0x90}, {.F = FlagZ}, {.F = FlagZ, .SP = 0xFFEE}, 18, {},
     {{0xFFEF, 0x80}, {0xFFEE, 0x03}}, 0x8000, 0x9000},
    {"RET", {0xC9}, {.SP = 0x2000}, {.SP = 0x2002}, 10, {{0x2000, 0x34}, {0x2001, 0x12}}, {},
     0x8000, 0x1234},
    {"RNZ_not_taken", {0xC0}, {.F = FlagZ}, {.F = FlagZ}, 6},
    {"RZ_taken", {0xC8}, {.F = FlagZ, .SP = 0x2000}, {.F = FlagZ, .SP = 0x2002}, 12,
     {{0x2000, 0x34}, {0x2001, 0x12}}, {}, 0x8000, 0x1234},
    {"PCHL", {0xE9}, {.H = 0x90}, {.H = 0x90}, 6, {}, {}, 0x8000, 0x9000},
    {"PUSH_B", {0xC5}, {.B = 0x12, .C = 0x34}, {.B = 0x12, .C = 0x34, .SP = 0xFFEE}, 12, {},
     {{0xFFEE, 0x34}, {0xFFEF, 0x12}}},
    {"PUSH_D", {0xD5}, {.D = 0x56, .E = 0x78}, {.D = 0x56, .E = 0x78, .SP = 0xFFEE}, 12, {},
     {{0xFFEE, 0x78}, {0xFFEF, 0x56}}},
    {"PUSH_PSW", {0xF5}, {.A = 0x80, .F = FCy}, {.A = 0x80, .F = FCy, .SP = 0xFFEE}, 12, {},
     {{0xFFEE, 0x01}, {0xFFEF, 0x80}}},
    {"POP_B", {0xC1}, {}, {.B = 0x12, .C = 0x34, .SP = 0xFFF2}, 10, {{0xFFF0, 0x34}, {0xFFF1, 0x12}}},
    {"POP_H", {0xE1}, {}, {.H = 0x12, .L = 0x34, .SP = 0xFFF2}, 10, {{0xFFF0, 0x34}, {0xFFF1, 0x12}}},
    {"POP_PSW_drops_bits_135", {0xF1}, {.A = 0x55, .F = 0xD5}, {.SP = 0xFFF2}, 10,
     {{0xFFF0, 0x2A}, {0xFFF1, 0x00}}},
    {"POP_PSW_all_flags", {0xF1}, {}, {.A = 0x12, .F = 0xD5, .SP = 0xFFF2}, 10,
     {{0xFFF0, 0xFF}, {0xFFF1, 0x12}}},
    {"XTHL", {0xE3}, {.H = 0x12, .L = 0x34}, {.H = 0x56, .L = 0x78}, 16,
     {{0xFFF0, 0x78}, {0xFFF1, 0x56}}, {{0xFFF0, 0x34}, {0xFFF1, 0x12}}},
    {"SPHL", {0xF9}, {.H = 0x12, .L = 0x34}, {.H = 0x12, .L = 0x34, .SP = 0x1234}, 6},
    // The pushes land on the call's own operand bytes, which then hold 8003h.
    {"CALL_overwrites_its_operand", {0xCD, 0x00, 0x90}, {.SP = 0x8003}, {.SP = 0x8001}, 18, {},
     {{0x8002, 0x80}, {0x8001, 0x03}}, 0x8000, 0x8003},
};

// Every address wraps modulo 65536.
const Case Wrap[] = {
    {"NOP_at_FFFF", {0x00}, {}, {}, 4, {}, {}, 0xFFFF, 0x0000},
    {"MVI_at_FFFF_operand_at_0000", {0x3E}, {}, {.A = 0x42}, 7, {{0x0000, 0x42}}, {}, 0xFFFF,
     0x0001},
    {"LXI_at_FFFF_operands_at_0000", {0x21}, {}, {.H = 0x12, .L = 0x34}, 10,
     {{0x0000, 0x34}, {0x0001, 0x12}}, {}, 0xFFFF, 0x0002},
    {"JMP_at_FFFE_high_byte_at_0000", {0xC3, 0x00}, {}, {}, 10, {{0x0000, 0x90}}, {}, 0xFFFE,
     0x9000},
    {"LHLD_FFFF", {0x2A, 0xFF, 0xFF}, {}, {.H = 0x12, .L = 0x34}, 16,
     {{0xFFFF, 0x34}, {0x0000, 0x12}}},
    {"SHLD_FFFF", {0x22, 0xFF, 0xFF}, {.H = 0x12, .L = 0x34}, {.H = 0x12, .L = 0x34}, 16, {},
     {{0xFFFF, 0x34}, {0x0000, 0x12}}},
    {"PUSH_H_SP_0000", {0xE5}, {.H = 0x12, .L = 0x34, .SP = 0x0000},
     {.H = 0x12, .L = 0x34, .SP = 0xFFFE}, 12, {}, {{0xFFFE, 0x34}, {0xFFFF, 0x12}}},
    {"PUSH_B_SP_0001", {0xC5}, {.B = 0xAB, .C = 0xCD, .SP = 0x0001},
     {.B = 0xAB, .C = 0xCD, .SP = 0xFFFF}, 12, {}, {{0xFFFF, 0xCD}, {0x0000, 0xAB}}},
    {"POP_D_SP_FFFF", {0xD1}, {.SP = 0xFFFF}, {.D = 0x12, .E = 0x34, .SP = 0x0001}, 10,
     {{0xFFFF, 0x34}, {0x0000, 0x12}}},
    {"XTHL_SP_FFFF", {0xE3}, {.H = 0x12, .L = 0x34, .SP = 0xFFFF},
     {.H = 0x56, .L = 0x78, .SP = 0xFFFF}, 16, {{0xFFFF, 0x78}, {0x0000, 0x56}},
     {{0xFFFF, 0x34}, {0x0000, 0x12}}},
    {"RET_SP_FFFF", {0xC9}, {.SP = 0xFFFF}, {.SP = 0x0001}, 10, {{0xFFFF, 0x00}, {0x0000, 0x90}}, {},
     0x8000, 0x9000},
    {"CALL_at_FFFD_pushes_0000", {0xCD, 0x00, 0x90}, {}, {.SP = 0xFFEE}, 18,
     {{0xFFEF, 0xAA}, {0xFFEE, 0xBB}}, {{0xFFEF, 0x00}, {0xFFEE, 0x00}}, 0xFFFD, 0x9000},
    {"CALL_SP_0000", {0xCD, 0x00, 0x90}, {.SP = 0x0000}, {.SP = 0xFFFE}, 18, {},
     {{0xFFFF, 0x80}, {0xFFFE, 0x03}}, 0x8000, 0x9000},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(DataTransfer, Exec, testing::ValuesIn(DataTransfer), NameOf);
// A table takes part in the run through its own line here; a new table without one would never be
// executed. The first argument becomes the prefix of the test names.
INSTANTIATE_TEST_SUITE_P(Arithmetic, Exec, testing::ValuesIn(Arithmetic), NameOf);
INSTANTIATE_TEST_SUITE_P(IncrementDecrement, Exec, testing::ValuesIn(IncrementDecrement), NameOf);
INSTANTIATE_TEST_SUITE_P(DecimalLogicRotate, Exec, testing::ValuesIn(DecimalLogicRotate), NameOf);
INSTANTIATE_TEST_SUITE_P(BranchStack, Exec, testing::ValuesIn(BranchStack), NameOf);
// In this table the CALL at FFFDh has the return address FFFDh + 3 = 10000h, that is 0000h. Its
// row fills the stack bytes with AAh and BBh beforehand, so that the two zero bytes pushed can be
// seen to arrive.
INSTANTIATE_TEST_SUITE_P(Wrap, Exec, testing::ValuesIn(Wrap), NameOf);

// A machine with something in every register, flag and byte, so that a
// stray write or a forgotten field shows.
std::unique_ptr<MachineState> BusyMachine(std::uint16_t pc) {
    auto m = std::make_unique<MachineState>();
    // As 7 is odd, the 256 bytes from any address on are all different, so a read or write that is
    // off by a few bytes gives a different value.
    for (int i = 0; i < 65536; ++i)
        m->Memory[i] = static_cast<std::uint8_t>(i * 7 + 3);
    // Each port starts with its own value, from FFh at port 0 down to 00h at port 255.
    for (int i = 0; i < 256; ++i)
        m->Ports[i] = static_cast<std::uint8_t>(255 - i);
    // F is not given, so the flags start clear and a test that wants others must load them. SP at
    // 7000h keeps pushes well away from code at 8000h.
    Load(*m, {.A = 0x5A,
              .B = 0x11,
              .C = 0x22,
              .D = 0x33,
              .E = 0x44,
              .H = 0x55,
              .L = 0x66,
              .SP = 0x7000});
    m->PC = pc;
    // A start other than zero tells adding T-states from assigning them.
    m->TStates = 12345;
    return m;
}

// Must stay in ascending order, because it is compared with a list collected by counting up. An
// opcode that becomes implemented has to be removed here.
const std::uint8_t Unimplemented[] = {0x08, 0x10, 0x18, 0x20, 0x28, 0x30, 0x38, 0xC7,
                                      0xCB, 0xCF, 0xD7, 0xD9, 0xDD, 0xDF, 0xE7, 0xED,
                                      0xEF, 0xF3, 0xF7, 0xFB, 0xFD, 0xFF};

TEST(Executor, TableMarksExactlyTheUnimplementedOpcodes) {
    std::vector<int> missing;
    for (int op = 0; op < 256; ++op)
        if (!OpcodeTable[op].Implemented)
            missing.push_back(op);
    // Comparing the whole lists catches an opcode wrongly marked in either direction, and a
    // failure prints both lists.
    EXPECT_EQ(missing, std::vector<int>(std::begin(Unimplemented), std::end(Unimplemented)));
}

// Implemented opcodes advance PC by their length and add their T-states
// (conditional branches with a failing condition); the others change nothing,
// twice over, with every flag either way.
TEST(Executor, EveryOpcodeAdvancesByItsLengthOrChangesNothing) {
    for (int op = 0; op < 256; ++op) {
        const OpcodeInfo& info = OpcodeTable[op];
        for (const std::uint8_t flags : {std::uint8_t{0x00}, std::uint8_t{0xD5}}) {
            // A new machine for every run, because the opcode before may have changed memory,
            // ports or any register.
            auto m = BusyMachine(0x8000);
            m->Memory[0x8000] = static_cast<std::uint8_t>(op);
            // Load overwrites all registers, so the present values are copied first and F alone is
            // changed. Leaving one out would quietly set it to 0.
            Regs r{.A = m->A, .B = m->B, .C = m->C, .D = m->D, .E = m->E, .H = m->H, .L = m->L};
            r.F = flags;
            r.SP = m->SP;
            Load(*m, r);
            // Taken after the opcode and flags are in place, so that it's the exact state the
            // instruction sees.
            const auto before = std::make_unique<MachineState>(*m);

            ExecuteInstruction(*m);
            // Stays in force until the end of this pass, so every failure below names the opcode
            // and flags.
            SCOPED_TRACE(testing::Message()
                         << "opcode " << std::hex << op << " flags " << int(flags));
            if (!info.Implemented) {
                ExpectSameState(*m, *before);
                ExecuteInstruction(*m);
                ExpectSameState(*m, *before);
                continue;
            }
            // Bits 3 to 5 hold the condition in conditional branches: CAh (JZ) gives 1. The value
            // is worked out for every opcode but used just for those the table calls conditional.
            // For CAh with flags 00h, both sides of the comparison below are true, so the branch
            // fails.
            const int cond = (op >> 3) & 7;
            // With 00h every flag is clear, so odd conditions (Z, C, PE, M) fail;
            // with D5h every flag is set, so even ones (NZ, NC, PO, P) fail.
            const bool fails = (flags == 0) == (cond % 2 == 1);
            if (info.Conditional() && fails) {
                EXPECT_EQ(m->PC, 0x8000 + info.Length);
                EXPECT_EQ(m->TStates - before->TStates, info.TStatesNotTaken);
                continue;
            }
            EXPECT_EQ(m->TStates - before->TStates, info.TStates);
            // Conditional branches that get here are taken, and JMP, CALL, RET and PCHL also load
            // PC, so the length says nothing about where they end. HLT is listed because it leaves
            // PC on itself. Their T-states are still checked above.
            const bool jumps = info.Conditional() || op == 0xC3 || op == 0xCD || op == 0xC9 ||
                               op == 0xE9 || op == 0x76;
            if (!jumps) {
                EXPECT_EQ(m->PC, 0x8000 + info.Length);
            }
            // Checks both ways: HLT must set Halted, and no other implemented opcode may.
            EXPECT_EQ(m->Halted, op == 0x76);
        }
    }
}

// Runs 8 conditions in 3 kinds of branch, with the tested flag set and clear and the other four
// flags all clear or all set. That makes 96 runs, each of which must either reach the target or
// fall through.
TEST(Executor, ConditionsTestTheirFlag) {
    struct Cond {
        int Code;
        std::uint8_t Flag;
        bool HoldsWhenSet;
    };
    const Cond conds[] = {{0, FlagZ, false}, {1, FlagZ, true}, {2, FCy, false},   {3, FCy, true},
                          {4, FlagP, false}, {5, FlagP, true}, {6, FlagS, false}, {7, FlagS, true}};
    struct Form {
        // The opcode for condition 0; the condition code is added in bits 3 to 5.
        std::uint8_t Base;
        // The return has a different target from the jump and call because it takes its address
        // from the stack and they take theirs from the operand.
        int Target, Taken, NotTaken, Length;
    };
    const Form forms[] = {
        {0xC0, 0xA000, 12, 6, 1}, {0xC2, 0x9000, 10, 7, 3}, {0xC4, 0x9000, 18, 9, 3}};
    for (const Cond& c : conds)
        for (const Form& form : forms)
            for (const bool set : {true, false})
                for (const std::uint8_t others : {std::uint8_t{0x00}, std::uint8_t{0xD5}}) {
                    auto m = BusyMachine(0x8000);
                    Regs r{.A = m->A, .SP = 0x7000};
                    // Forces the tested flag and leaves the rest as a uniform background. For Z
                    // clear among set flags this gives D5h without 40h, that is 95h. An
                    // instruction that looked at the wrong flag would go the wrong way against one
                    // of the two backgrounds.
                    r.F = static_cast<std::uint8_t>((others & ~c.Flag) | (set ? c.Flag : 0));
                    Load(*m, r);
                    // The shift binds tighter than the OR: base C2h with code 3 gives C2h | 18h =
                    // DAh, JC.
                    const auto op = static_cast<std::uint8_t>(form.Base | c.Code << 3);
                    m->Memory[0x8000] = op;
                    // The operand 9000h and the stack word A000h are both planted, low byte first,
                    // whichever form runs, so a branch that uses the wrong source ends at the
                    // wrong address.
                    m->Memory[0x8001] = 0x00;
                    m->Memory[0x8002] = 0x90;
                    m->Memory[0x7000] = 0x00;
                    m->Memory[0x7001] = 0xA0;
                    ExecuteInstruction(*m);
                    // The condition holds when the flag's state equals the state it asks for; NZ
                    // with Z clear compares false with false and so holds.
                    const bool holds = set == c.HoldsWhenSet;
                    SCOPED_TRACE(testing::Message()
                                 << "opcode " << std::hex << int(op) << " flags " << int(r.F));
                    EXPECT_EQ(m->PC, holds ? form.Target : 0x8000 + form.Length);
                    EXPECT_EQ(m->TStates - 12345, holds ? form.Taken : form.NotTaken);
                }
}

// Each run of HLT costs 5 T-states and leaves PC where it was. Stopping is therefore up to the
// calling loop, which has to look at Halted itself.
TEST(Executor, HaltStaysOnItsOpcodeAndRunsAgain) {
    auto m = BusyMachine(0x8000);
    m->Memory[0x8000] = 0x76;
    ExecuteInstruction(*m);
    EXPECT_TRUE(m->Halted);
    EXPECT_EQ(m->PC, 0x8000);
    EXPECT_EQ(m->TStates, 12345 + 5);
    ExecuteInstruction(*m); // executed whatever Halted says
    EXPECT_TRUE(m->Halted);
    EXPECT_EQ(m->PC, 0x8000);
    EXPECT_EQ(m->TStates, 12345 + 10);
}

TEST(Executor, OutThenInReachesEveryPort) {
    auto m = std::make_unique<MachineState>();
    const std::uint8_t program[] = {0xD3, 0x07, 0x3E, 0x00, 0xDB, 0x07, 0xD3, 0xFF, 0xDB, 0x00};
    // Loaded at address 0 with no reset, so this relies on a new machine starting with PC at 0.
    std::copy(std::begin(program), std::end(program), m->Memory.begin());
    m->A = 0xC3;
    m->Ports[0x00] = 0x11;
    // A is cleared between the OUT and the IN, so the C3h found afterwards must have come back
    // through port 7.
    for (int i = 0; i < 3; ++i)
        ExecuteInstruction(*m);
    EXPECT_EQ(m->A, 0xC3);
    ExecuteInstruction(*m);
    ExecuteInstruction(*m);
    EXPECT_EQ(m->Ports[0x07], 0xC3);
    EXPECT_EQ(m->Ports[0xFF], 0xC3);
    // The value seeded in port 0, which shows that writing port FFh did not spill over into it.
    EXPECT_EQ(m->A, 0x11);
    EXPECT_EQ(m->PC, 10);
    EXPECT_EQ(m->TStates, 4 * 10 + 7);
    EXPECT_FALSE(m->S || m->Z || m->AC || m->P || m->CY);
}

TEST(Executor, PushBPopDCopiesThePair) {
    auto m = std::make_unique<MachineState>();
    m->Memory[0x8000] = 0xC5; // PUSH B
    m->Memory[0x8001] = 0xD1; // POP D
    // The code is stored before the reset, so these tests rely on the reset keeping memory,
    // putting PC at 8000h and SP at FFF0h.
    m->ResetForRun();
    m->B = 0xBE;
    m->C = 0xEF;
    ExecuteInstruction(*m);
    ExecuteInstruction(*m);
    EXPECT_EQ(m->D, 0xBE);
    EXPECT_EQ(m->E, 0xEF);
    EXPECT_EQ(m->SP, 0xFFF0);
    // 12 for the push and 10 for the pop.
    EXPECT_EQ(m->TStates, 22);
}

TEST(Executor, PushPswPopPswDropsBits135) {
    auto m = std::make_unique<MachineState>();
    m->Memory[0x8000] = 0xF5; // PUSH PSW
    m->Memory[0x8001] = 0xF1; // POP PSW
    m->ResetForRun();
    m->A = 0x3C;
    m->S = m->Z = m->AC = m->P = m->CY = true;
    ExecuteInstruction(*m);
    // All five flags set are stored as D5h, with bits 1, 3 and 5 as zeros. FFEEh is the lower of
    // the two stack bytes, where the flags go; A is above it.
    EXPECT_EQ(m->Memory[0xFFEE], 0xD5);
    m->Memory[0xFFEE] = 0xFF; // bits 1, 3, 5 set in the stored byte
    // Cleared so that the pop has to set them again; otherwise a pop that ignored the flag byte
    // would pass.
    m->S = m->Z = m->AC = m->P = m->CY = false;
    ExecuteInstruction(*m);
    // The pair read here is A in the high byte and the flags in the low one, so 3CD5h confirms
    // both, and that the FFh in memory was reduced to D5h.
    EXPECT_EQ(m->GetRegPair(3, true), 0x3CD5);
}

TEST(Executor, CallThenReturnComesBackAfterTheCall) {
    auto m = std::make_unique<MachineState>();
    const std::uint8_t call[] = {0xCD, 0x00, 0x90}; // CALL 9000h
    std::copy(std::begin(call), std::end(call), m->Memory.begin() + 0x8000);
    m->Memory[0x9000] = 0xC9; // RET
    m->ResetForRun();
    ExecuteInstruction(*m);
    EXPECT_EQ(m->PC, 0x9000);
    EXPECT_EQ(m->SP, 0xFFEE);
    EXPECT_EQ(m->TStates, 18);
    ExecuteInstruction(*m);
    // The pushed address is that of the byte after the three-byte call, 8000h + 3, and SP is back
    // where it began.
    EXPECT_EQ(m->PC, 0x8003);
    EXPECT_EQ(m->SP, 0xFFF0);
    EXPECT_EQ(m->TStates, 28);
}

// Every pair of two-digit decimal numbers, with carry in 0 and 1, added by
// ADC and adjusted by DAA, gives the decimal sum's low two digits and its
// carry.
TEST(Executor, DecimalAddOfEveryPairGivesTheDecimalSum) {
    auto m = std::make_unique<MachineState>();
    m->Memory[0x8000] = 0x88; // ADC B
    m->Memory[0x8001] = 0x27; // DAA
    // Packs one decimal digit into each half of the byte, so 47 becomes 47h. It holds for 0 to 99,
    // which is why the sum is reduced modulo 100 before it is passed in.
    const auto bcd = [](int n) { return static_cast<std::uint8_t>(n / 10 << 4 | n % 10); };
    int wrong = 0;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y)
            for (const bool carry : {false, true}) {
                m->PC = 0x8000;
                m->A = bcd(x);
                m->B = bcd(y);
                m->SetFlags(carry ? FCy : 0);
                ExecuteInstruction(*m);
                ExecuteInstruction(*m);
                const int sum = x + y + (carry ? 1 : 0);
                // For 99 + 99 + 1, ADC gives 133h: A = 33h with CY and AC set. DAA then adds 06h
                // and 60h for 99h and keeps CY, which matches 199. For 5 + 5, A is 0Ah and DAA
                // makes it 10h.
                if (m->A != bcd(sum % 100) || m->CY != (sum >= 100)) {
                    // A single error in the carry rules can spoil thousands of the 20000 sums, so
                    // five are described and the rest just counted for the check at the end.
                    if (++wrong <= 5)
                        ADD_FAILURE() << x << " + " << y << " + " << carry << ": A = " << std::hex
                                      << int(m->A) << ", CY = " << m->CY;
                }
            }
    EXPECT_EQ(wrong, 0);
}

// 7 times 9 by repeated calls to an add routine.
TEST(Executor, WholeProgramTotals) {
    auto m = std::make_unique<MachineState>();
    const std::uint8_t program[] = {
        0x31, 0xF0, 0xFF, // 8000 LXI SP,FFF0h
        0x3E, 0x00,       // 8003 MVI A,0
        0x0E, 0x09,       // 8005 MVI C,9
        0xCD, 0x10, 0x80, // 8007 CALL 8010h
        0x0D,             // 800A DCR C
        0xC2, 0x07, 0x80, // 800B JNZ 8007h
        0x76,             // 800E HLT
        0x00,             // 800F
        0xC6, 0x07,       // 8010 ADI 7
        0xC9,             // 8012 RET
    };
    std::copy(std::begin(program), std::end(program), m->Memory.begin() + 0x8000);
    m->ResetForRun();
    int count = 0;
    // The limit ends the test if a wrong branch keeps the program from reaching HLT; the count
    // check below then fails.
    while (!m->Halted && count < 1000) {
        ExecuteInstruction(*m);
        ++count;
    }
    EXPECT_EQ(m->A, 63);
    // 3 setup instructions, 9 passes of 5 (CALL, ADI, RET, DCR, JNZ) and the HLT: 3 + 45 + 1 = 49.
    EXPECT_EQ(count, 49);
    // The setup costs 10 + 7 + 7 = 24. Each pass costs 39 before its JNZ, which is taken 8 times
    // at 10 and falls through once at 7. HLT adds 5, for 467 in all.
    EXPECT_EQ(m->TStates, 24 + 9 * (18 + 7 + 10 + 4) + 8 * 10 + 7 + 5);
    EXPECT_EQ(m->PC, 0x800E);
    EXPECT_EQ(m->SP, 0xFFF0);
}

} // namespace
} // namespace pelmora

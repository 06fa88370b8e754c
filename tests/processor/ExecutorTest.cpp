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
constexpr std::uint8_t fS = 0x80, fZ = 0x40, fAC = 0x10, fP = 0x04, fCY = 0x01;

struct Regs {
    std::uint8_t a = 0, b = 0, c = 0, d = 0, e = 0, h = 0, l = 0;
    std::uint8_t f = 0;
    std::uint16_t sp = 0xFFF0;
};

using Bytes = std::vector<std::pair<std::uint16_t, std::uint8_t>>;

// One instruction at `at`: the state before, the whole state after. Memory
// not named in memOut must come out as it went in.
struct Case {
    const char* name;
    std::vector<std::uint8_t> code;
    Regs in;
    Regs out;
    int tstates;
    Bytes memIn{};
    Bytes memOut{};
    std::uint16_t at = 0x8000;
    int pcOut = -1; // -1: the byte after the instruction
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

void Load(MachineState& m, const Regs& r) {
    m.A = r.a;
    m.B = r.b;
    m.C = r.c;
    m.D = r.d;
    m.E = r.e;
    m.H = r.h;
    m.L = r.l;
    m.S = r.f & fS;
    m.Z = r.f & fZ;
    m.AC = r.f & fAC;
    m.P = r.f & fP;
    m.CY = r.f & fCY;
    m.SP = r.sp;
}

void Poke(MachineState& m, const Bytes& bytes) {
    for (const auto& [address, value] : bytes)
        m.Memory[address] = value;
}

std::string Describe(const MachineState& m) {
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
    EXPECT_EQ(Describe(got), Describe(want));
    for (int i = 0; i < 65536; ++i)
        if (got.Memory[i] != want.Memory[i]) {
            ADD_FAILURE() << "Memory[" << std::hex << i << "] = " << int(got.Memory[i])
                          << ", expected " << int(want.Memory[i]);
            break;
        }
    EXPECT_TRUE(got.Ports == want.Ports);
}

void RunCase(const Case& c) {
    auto m = std::make_unique<MachineState>();
    Load(*m, c.in);
    for (std::size_t i = 0; i < c.code.size(); ++i)
        m->Memory[static_cast<std::uint16_t>(c.at + i)] = c.code[i];
    Poke(*m, c.memIn);
    m->PC = c.at;
    m->TStates = 1000; // T-states add to what is there

    auto want = std::make_unique<MachineState>(*m);
    Load(*want, c.out);
    Poke(*want, c.memOut);
    want->PC = static_cast<std::uint16_t>(c.pcOut >= 0 ? c.pcOut : c.at + c.code.size());
    want->TStates = 1000 + c.tstates;

    ExecuteInstruction(*m);
    ExpectSameState(*m, *want);
}

class Exec : public testing::TestWithParam<Case> {};

TEST_P(Exec, OneInstruction) {
    RunCase(GetParam());
}

std::string NameOf(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// clang-format off
const Case kDataTransfer[] = {
    {"MOV_B_C", {0x41}, {.c = 0x5A}, {.b = 0x5A, .c = 0x5A}, 4},
    {"MOV_A_B_keeps_flags", {0x78}, {.a = 1, .f = 0xD5}, {.f = 0xD5}, 4},
    {"MOV_A_M", {0x7E}, {.h = 0x20}, {.a = 0x99, .h = 0x20}, 7, {{0x2000, 0x99}}},
    {"MOV_M_A", {0x77}, {.a = 0x3C, .h = 0x20, .l = 0x01}, {.a = 0x3C, .h = 0x20, .l = 0x01}, 7,
     {}, {{0x2001, 0x3C}}},
    {"MOV_L_M_reads_before_writing", {0x6E}, {.h = 0x20, .l = 0x10}, {.h = 0x20, .l = 0x77}, 7,
     {{0x2010, 0x77}}},
    {"MVI_A", {0x3E, 0x7F}, {}, {.a = 0x7F}, 7},
    {"MVI_E", {0x1E, 0x80}, {}, {.e = 0x80}, 7},
    {"MVI_M", {0x36, 0x55}, {.h = 0x30}, {.h = 0x30}, 10, {}, {{0x3000, 0x55}}},
    {"LXI_B", {0x01, 0x02, 0x01}, {}, {.b = 0x01, .c = 0x02}, 10},
    {"LXI_D", {0x11, 0xFF, 0x7F}, {}, {.d = 0x7F, .e = 0xFF}, 10},
    {"LXI_H", {0x21, 0x34, 0x12}, {}, {.h = 0x12, .l = 0x34}, 10},
    {"LXI_SP", {0x31, 0xCD, 0xAB}, {}, {.sp = 0xABCD}, 10},
    {"LDA", {0x3A, 0x00, 0x20}, {}, {.a = 0x77}, 13, {{0x2000, 0x77}}},
    {"STA", {0x32, 0x10, 0x20}, {.a = 0x88}, {.a = 0x88}, 13, {}, {{0x2010, 0x88}}},
    {"LHLD", {0x2A, 0x00, 0x20}, {}, {.h = 0x12, .l = 0x34}, 16, {{0x2000, 0x34}, {0x2001, 0x12}}},
    {"SHLD", {0x22, 0x00, 0x20}, {.h = 0x12, .l = 0x34}, {.h = 0x12, .l = 0x34}, 16, {},
     {{0x2000, 0x34}, {0x2001, 0x12}}},
    {"LDAX_B", {0x0A}, {.b = 0x20, .c = 0x05}, {.a = 0x66, .b = 0x20, .c = 0x05}, 7,
     {{0x2005, 0x66}}},
    {"LDAX_D", {0x1A}, {.d = 0x21}, {.a = 0x67, .d = 0x21}, 7, {{0x2100, 0x67}}},
    {"STAX_B", {0x02}, {.a = 0x11, .b = 0x20, .c = 0x06}, {.a = 0x11, .b = 0x20, .c = 0x06}, 7, {},
     {{0x2006, 0x11}}},
    {"STAX_D", {0x12}, {.a = 0x22, .d = 0x20, .e = 0x07}, {.a = 0x22, .d = 0x20, .e = 0x07}, 7, {},
     {{0x2007, 0x22}}},
    {"XCHG", {0xEB}, {.d = 1, .e = 2, .h = 3, .l = 4}, {.d = 3, .e = 4, .h = 1, .l = 2}, 4},
    {"NOP", {0x00}, {.a = 9, .f = 0xD5}, {.a = 9, .f = 0xD5}, 4},
};

const Case kArithmetic[] = {
    // Rule AC: a low-digit sum of 10 or more, not 16.
    {"ADD_B_5_5_AC", {0x80}, {.a = 0x05, .b = 0x05}, {.a = 0x0A, .b = 0x05, .f = fAC | fP}, 4},
    {"ADD_B_8_1_no_AC", {0x80}, {.a = 0x08, .b = 0x01}, {.a = 0x09, .b = 0x01, .f = fP}, 4},
    {"ADD_B_clears_AC", {0x80}, {.a = 0x01, .b = 0x01, .f = fAC}, {.a = 0x02, .b = 0x01}, 4},
    {"ADD_A", {0x87}, {.a = 0x44}, {.a = 0x88, .f = fS | fP}, 4},
    {"ADD_M", {0x86}, {.a = 0x10, .h = 0x20}, {.a = 0x32, .h = 0x20}, 7, {{0x2000, 0x22}}},
    {"ADI_FF_1", {0xC6, 0x01}, {.a = 0xFF}, {.f = fZ | fAC | fP | fCY}, 7},
    {"ADC_B_carry_in", {0x88}, {.a = 0xF0, .b = 0x0F, .f = fCY},
     {.b = 0x0F, .f = fZ | fAC | fP | fCY}, 4},
    {"ADC_M", {0x8E}, {.a = 0x01, .h = 0x20, .f = fCY}, {.a = 0x03, .h = 0x20, .f = fP}, 7,
     {{0x2000, 0x01}}},
    {"ACI_0_9_carry", {0xCE, 0x00}, {.a = 0x09, .f = fCY}, {.a = 0x0A, .f = fAC | fP}, 7},
    // Subtractions: CY is the borrow, AC untouched.
    {"SUB_A_keeps_AC", {0x97}, {.a = 0x3C, .f = fAC | fCY}, {.f = fZ | fAC | fP}, 4},
    {"SUB_M", {0x96}, {.a = 0x10, .h = 0x20}, {.a = 0x0F, .h = 0x20, .f = fP}, 7, {{0x2000, 0x01}}},
    {"SUI_0_1", {0xD6, 0x01}, {}, {.a = 0xFF, .f = fS | fP | fCY}, 7},
    {"SBB_B_no_borrow", {0x98}, {.a = 0x07, .b = 0x02}, {.a = 0x05, .b = 0x02, .f = fP}, 4},
    {"SBB_B_5_5_borrow", {0x98}, {.a = 0x05, .b = 0x05, .f = fCY},
     {.a = 0xFF, .b = 0x05, .f = fS | fP | fCY}, 4},
    {"SBB_B_FF_borrow", {0x98}, {.a = 0x37, .b = 0xFF, .f = fCY}, {.a = 0x37, .b = 0xFF, .f = fCY},
     4},
    {"SBB_M", {0x9E}, {.a = 0x10, .h = 0x20, .f = fCY}, {.a = 0x0E, .h = 0x20}, 7,
     {{0x2000, 0x01}}},
    {"SBI_5_5_borrow", {0xDE, 0x05}, {.a = 0x05, .f = fCY}, {.a = 0xFF, .f = fS | fP | fCY}, 7},
    // Compares: flags of the subtraction, A kept.
    {"CMP_B_equal", {0xB8}, {.a = 0x42, .b = 0x42}, {.a = 0x42, .b = 0x42, .f = fZ | fP}, 4},
    {"CMP_B_below", {0xB8}, {.a = 0x01, .b = 0x02}, {.a = 0x01, .b = 0x02, .f = fS | fP | fCY}, 4},
    {"CMP_B_unsigned_above", {0xB8}, {.a = 0x80, .b = 0x01, .f = fAC},
     {.a = 0x80, .b = 0x01, .f = fAC}, 4},
    {"CMP_M", {0xBE}, {.a = 0x05, .h = 0x20}, {.a = 0x05, .h = 0x20, .f = fS | fP | fCY}, 7,
     {{0x2000, 0x06}}},
    {"CPI_equal", {0xFE, 0x42}, {.a = 0x42, .f = fCY}, {.a = 0x42, .f = fZ | fP}, 7},
};

const Case kIncrementDecrement[] = {
    {"INR_A_FF_keeps_CY_AC", {0x3C}, {.a = 0xFF, .f = fCY | fAC}, {.f = fZ | fP | fCY | fAC}, 4},
    {"INR_L", {0x2C}, {.l = 0x0F, .f = fZ}, {.l = 0x10}, 4},
    {"DCR_B_00", {0x05}, {}, {.b = 0xFF, .f = fS | fP}, 4},
    {"INR_M", {0x34}, {.h = 0x20}, {.h = 0x20, .f = fS}, 10, {{0x2000, 0x7F}}, {{0x2000, 0x80}}},
    {"DCR_M", {0x35}, {.h = 0x20}, {.h = 0x20, .f = fZ | fP}, 10, {{0x2000, 0x01}}, {{0x2000, 0}}},
    {"INX_H_carries", {0x23}, {.h = 0x12, .l = 0xFF}, {.h = 0x13}, 6},
    {"INX_D", {0x13}, {.e = 0x01}, {.e = 0x02}, 6},
    {"INX_SP_FFFF", {0x33}, {.f = fZ, .sp = 0xFFFF}, {.f = fZ, .sp = 0x0000}, 6},
    {"DCX_B_0000", {0x0B}, {}, {.b = 0xFF, .c = 0xFF}, 6},
    {"DCX_H", {0x2B}, {.h = 0x10}, {.h = 0x0F, .l = 0xFF}, 6},
    {"DCX_SP_0000", {0x3B}, {.sp = 0}, {.sp = 0xFFFF}, 6},
    {"DAD_H_8000", {0x29}, {.h = 0x80, .f = fZ}, {.f = fZ | fCY}, 10},
    {"DAD_B_clears_CY", {0x09}, {.b = 0x12, .c = 0x34, .h = 0x11, .l = 0x11, .f = fCY},
     {.b = 0x12, .c = 0x34, .h = 0x23, .l = 0x45}, 10},
    {"DAD_D", {0x19}, {.d = 0x00, .e = 0xFF, .l = 0x01}, {.e = 0xFF, .h = 0x01}, 10},
    {"DAD_SP", {0x39}, {.l = 0x01, .sp = 0xFFFF}, {.f = fCY, .sp = 0xFFFF}, 10},
};

const Case kDecimalLogicRotate[] = {
    // DAA: the low step changes no flag; S, Z, P, CY move only with the high step.
    {"DAA_after_9_plus_9", {0x27}, {.a = 0x12, .f = fAC | fP}, {.a = 0x18, .f = fAC | fP}, 4},
    {"DAA_low_step_leaves_flags", {0x27}, {.a = 0x12, .f = fAC | fZ}, {.a = 0x18, .f = fAC | fZ}, 4},
    {"DAA_9A_both_steps", {0x27}, {.a = 0x9A}, {.a = 0x00, .f = fZ | fP | fCY}, 4},
    {"DAA_FA_low_step_wraps", {0x27}, {.a = 0xFA}, {.a = 0x00}, 4},
    {"DAA_91_AC_high_90_not_adjusted", {0x27}, {.a = 0x91, .f = fAC}, {.a = 0x97, .f = fAC}, 4},
    {"DAA_CY_forces_high_step", {0x27}, {.a = 0x00, .f = fCY}, {.a = 0x60, .f = fP | fCY}, 4},
    {"DAA_A0", {0x27}, {.a = 0xA0, .f = fS}, {.a = 0x00, .f = fZ | fP | fCY}, 4},
    // Logical: S, Z, P from the result, CY cleared, AC kept.
    {"ANA_B", {0xA0}, {.a = 0xF0, .b = 0x3C, .f = fCY | fAC}, {.a = 0x30, .b = 0x3C, .f = fAC | fP},
     4},
    {"XRA_A", {0xAF}, {.a = 0x5A, .f = fCY}, {.f = fZ | fP}, 4},
    {"ORA_M", {0xB6}, {.a = 0x01, .h = 0x20}, {.a = 0x81, .h = 0x20, .f = fS | fP}, 7,
     {{0x2000, 0x80}}},
    {"ANA_M", {0xA6}, {.a = 0xFF, .h = 0x20}, {.a = 0x01, .h = 0x20}, 7, {{0x2000, 0x01}}},
    {"XRA_M", {0xAE}, {.a = 0xFF, .h = 0x20}, {.a = 0xFE, .h = 0x20, .f = fS}, 7, {{0x2000, 0x01}}},
    {"ANI", {0xE6, 0x0F}, {.a = 0xFF, .f = fCY}, {.a = 0x0F, .f = fP}, 7},
    {"XRI", {0xEE, 0xFF}, {.a = 0x0F}, {.a = 0xF0, .f = fS | fP}, 7},
    {"ORI_keeps_AC", {0xF6, 0x00}, {.f = fCY | fAC}, {.f = fZ | fP | fAC}, 7},
    // Rotates and carry: only CY.
    {"RLC", {0x07}, {.a = 0x81, .f = fZ}, {.a = 0x03, .f = fZ | fCY}, 4},
    {"RRC", {0x0F}, {.a = 0x01, .f = fZ}, {.a = 0x80, .f = fZ | fCY}, 4},
    {"RRC_clears_CY", {0x0F}, {.a = 0x02, .f = fCY}, {.a = 0x01}, 4},
    {"RAL_80", {0x17}, {.a = 0x80}, {.a = 0x00, .f = fCY}, 4},
    {"RAL_carry_in", {0x17}, {.a = 0x01, .f = fCY}, {.a = 0x03}, 4},
    {"RAR_01_carry", {0x1F}, {.a = 0x01, .f = fCY}, {.a = 0x80, .f = fCY}, 4},
    {"RAR_02", {0x1F}, {.a = 0x02}, {.a = 0x01}, 4},
    {"CMA", {0x2F}, {.a = 0x51, .f = fZ}, {.a = 0xAE, .f = fZ}, 4},
    {"CMC_set", {0x3F}, {.f = fCY | fS}, {.f = fS}, 4},
    {"CMC_clear", {0x3F}, {}, {.f = fCY}, 4},
    {"STC", {0x37}, {.f = fCY}, {.f = fCY}, 4},
};

const Case kBranchStack[] = {
    {"JMP", {0xC3, 0x00, 0x90}, {}, {}, 10, {}, {}, 0x8000, 0x9000},
    {"JNZ_not_taken", {0xC2, 0x00, 0x90}, {.f = fZ}, {.f = fZ}, 7},
    {"JNZ_taken", {0xC2, 0x00, 0x90}, {}, {}, 10, {}, {}, 0x8000, 0x9000},
    {"CALL", {0xCD, 0x00, 0x90}, {}, {.sp = 0xFFEE}, 18, {}, {{0xFFEF, 0x80}, {0xFFEE, 0x03}},
     0x8000, 0x9000},
    {"CNZ_not_taken", {0xC4, 0x00, 0x90}, {.f = fZ}, {.f = fZ}, 9},
    {"CZ_taken", {0xCC, 0x00, 0x90}, {.f = fZ}, {.f = fZ, .sp = 0xFFEE}, 18, {},
     {{0xFFEF, 0x80}, {0xFFEE, 0x03}}, 0x8000, 0x9000},
    {"RET", {0xC9}, {.sp = 0x2000}, {.sp = 0x2002}, 10, {{0x2000, 0x34}, {0x2001, 0x12}}, {},
     0x8000, 0x1234},
    {"RNZ_not_taken", {0xC0}, {.f = fZ}, {.f = fZ}, 6},
    {"RZ_taken", {0xC8}, {.f = fZ, .sp = 0x2000}, {.f = fZ, .sp = 0x2002}, 12,
     {{0x2000, 0x34}, {0x2001, 0x12}}, {}, 0x8000, 0x1234},
    {"PCHL", {0xE9}, {.h = 0x90}, {.h = 0x90}, 6, {}, {}, 0x8000, 0x9000},
    {"PUSH_B", {0xC5}, {.b = 0x12, .c = 0x34}, {.b = 0x12, .c = 0x34, .sp = 0xFFEE}, 12, {},
     {{0xFFEE, 0x34}, {0xFFEF, 0x12}}},
    {"PUSH_D", {0xD5}, {.d = 0x56, .e = 0x78}, {.d = 0x56, .e = 0x78, .sp = 0xFFEE}, 12, {},
     {{0xFFEE, 0x78}, {0xFFEF, 0x56}}},
    {"PUSH_PSW", {0xF5}, {.a = 0x80, .f = fCY}, {.a = 0x80, .f = fCY, .sp = 0xFFEE}, 12, {},
     {{0xFFEE, 0x01}, {0xFFEF, 0x80}}},
    {"POP_B", {0xC1}, {}, {.b = 0x12, .c = 0x34, .sp = 0xFFF2}, 10, {{0xFFF0, 0x34}, {0xFFF1, 0x12}}},
    {"POP_H", {0xE1}, {}, {.h = 0x12, .l = 0x34, .sp = 0xFFF2}, 10, {{0xFFF0, 0x34}, {0xFFF1, 0x12}}},
    {"POP_PSW_drops_bits_135", {0xF1}, {.a = 0x55, .f = 0xD5}, {.sp = 0xFFF2}, 10,
     {{0xFFF0, 0x2A}, {0xFFF1, 0x00}}},
    {"POP_PSW_all_flags", {0xF1}, {}, {.a = 0x12, .f = 0xD5, .sp = 0xFFF2}, 10,
     {{0xFFF0, 0xFF}, {0xFFF1, 0x12}}},
    {"XTHL", {0xE3}, {.h = 0x12, .l = 0x34}, {.h = 0x56, .l = 0x78}, 16,
     {{0xFFF0, 0x78}, {0xFFF1, 0x56}}, {{0xFFF0, 0x34}, {0xFFF1, 0x12}}},
    {"SPHL", {0xF9}, {.h = 0x12, .l = 0x34}, {.h = 0x12, .l = 0x34, .sp = 0x1234}, 6},
    // The pushes land on the call's own operand bytes, which then hold 8003h.
    {"CALL_overwrites_its_operand", {0xCD, 0x00, 0x90}, {.sp = 0x8003}, {.sp = 0x8001}, 18, {},
     {{0x8002, 0x80}, {0x8001, 0x03}}, 0x8000, 0x8003},
};

// Every address wraps modulo 65536.
const Case kWrap[] = {
    {"NOP_at_FFFF", {0x00}, {}, {}, 4, {}, {}, 0xFFFF, 0x0000},
    {"MVI_at_FFFF_operand_at_0000", {0x3E}, {}, {.a = 0x42}, 7, {{0x0000, 0x42}}, {}, 0xFFFF,
     0x0001},
    {"LXI_at_FFFF_operands_at_0000", {0x21}, {}, {.h = 0x12, .l = 0x34}, 10,
     {{0x0000, 0x34}, {0x0001, 0x12}}, {}, 0xFFFF, 0x0002},
    {"JMP_at_FFFE_high_byte_at_0000", {0xC3, 0x00}, {}, {}, 10, {{0x0000, 0x90}}, {}, 0xFFFE,
     0x9000},
    {"LHLD_FFFF", {0x2A, 0xFF, 0xFF}, {}, {.h = 0x12, .l = 0x34}, 16,
     {{0xFFFF, 0x34}, {0x0000, 0x12}}},
    {"SHLD_FFFF", {0x22, 0xFF, 0xFF}, {.h = 0x12, .l = 0x34}, {.h = 0x12, .l = 0x34}, 16, {},
     {{0xFFFF, 0x34}, {0x0000, 0x12}}},
    {"PUSH_H_SP_0000", {0xE5}, {.h = 0x12, .l = 0x34, .sp = 0x0000},
     {.h = 0x12, .l = 0x34, .sp = 0xFFFE}, 12, {}, {{0xFFFE, 0x34}, {0xFFFF, 0x12}}},
    {"PUSH_B_SP_0001", {0xC5}, {.b = 0xAB, .c = 0xCD, .sp = 0x0001},
     {.b = 0xAB, .c = 0xCD, .sp = 0xFFFF}, 12, {}, {{0xFFFF, 0xCD}, {0x0000, 0xAB}}},
    {"POP_D_SP_FFFF", {0xD1}, {.sp = 0xFFFF}, {.d = 0x12, .e = 0x34, .sp = 0x0001}, 10,
     {{0xFFFF, 0x34}, {0x0000, 0x12}}},
    {"XTHL_SP_FFFF", {0xE3}, {.h = 0x12, .l = 0x34, .sp = 0xFFFF},
     {.h = 0x56, .l = 0x78, .sp = 0xFFFF}, 16, {{0xFFFF, 0x78}, {0x0000, 0x56}},
     {{0xFFFF, 0x34}, {0x0000, 0x12}}},
    {"RET_SP_FFFF", {0xC9}, {.sp = 0xFFFF}, {.sp = 0x0001}, 10, {{0xFFFF, 0x00}, {0x0000, 0x90}}, {},
     0x8000, 0x9000},
    {"CALL_at_FFFD_pushes_0000", {0xCD, 0x00, 0x90}, {}, {.sp = 0xFFEE}, 18,
     {{0xFFEF, 0xAA}, {0xFFEE, 0xBB}}, {{0xFFEF, 0x00}, {0xFFEE, 0x00}}, 0xFFFD, 0x9000},
    {"CALL_SP_0000", {0xCD, 0x00, 0x90}, {.sp = 0x0000}, {.sp = 0xFFFE}, 18, {},
     {{0xFFFF, 0x80}, {0xFFFE, 0x03}}, 0x8000, 0x9000},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(DataTransfer, Exec, testing::ValuesIn(kDataTransfer), NameOf);
INSTANTIATE_TEST_SUITE_P(Arithmetic, Exec, testing::ValuesIn(kArithmetic), NameOf);
INSTANTIATE_TEST_SUITE_P(IncrementDecrement, Exec, testing::ValuesIn(kIncrementDecrement), NameOf);
INSTANTIATE_TEST_SUITE_P(DecimalLogicRotate, Exec, testing::ValuesIn(kDecimalLogicRotate), NameOf);
INSTANTIATE_TEST_SUITE_P(BranchStack, Exec, testing::ValuesIn(kBranchStack), NameOf);
INSTANTIATE_TEST_SUITE_P(Wrap, Exec, testing::ValuesIn(kWrap), NameOf);

// A machine with something in every register, flag and byte, so that a
// stray write or a forgotten field shows.
std::unique_ptr<MachineState> BusyMachine(std::uint16_t pc) {
    auto m = std::make_unique<MachineState>();
    for (int i = 0; i < 65536; ++i)
        m->Memory[i] = static_cast<std::uint8_t>(i * 7 + 3);
    for (int i = 0; i < 256; ++i)
        m->Ports[i] = static_cast<std::uint8_t>(255 - i);
    Load(*m, {.a = 0x5A,
              .b = 0x11,
              .c = 0x22,
              .d = 0x33,
              .e = 0x44,
              .h = 0x55,
              .l = 0x66,
              .sp = 0x7000});
    m->PC = pc;
    m->TStates = 12345;
    return m;
}

const std::uint8_t kUnimplemented[] = {0x08, 0x10, 0x18, 0x20, 0x28, 0x30, 0x38, 0xC7,
                                       0xCB, 0xCF, 0xD7, 0xD9, 0xDD, 0xDF, 0xE7, 0xED,
                                       0xEF, 0xF3, 0xF7, 0xFB, 0xFD, 0xFF};

TEST(Executor, TableMarksExactlyTheUnimplementedOpcodes) {
    std::vector<int> missing;
    for (int op = 0; op < 256; ++op)
        if (!OpcodeTable[op].Implemented)
            missing.push_back(op);
    EXPECT_EQ(missing, std::vector<int>(std::begin(kUnimplemented), std::end(kUnimplemented)));
}

// Implemented opcodes advance PC by their length and add their T-states
// (conditional branches with a failing condition); the others change nothing,
// twice over, with every flag either way.
TEST(Executor, EveryOpcodeAdvancesByItsLengthOrChangesNothing) {
    for (int op = 0; op < 256; ++op) {
        const OpcodeInfo& info = OpcodeTable[op];
        for (const std::uint8_t flags : {std::uint8_t{0x00}, std::uint8_t{0xD5}}) {
            auto m = BusyMachine(0x8000);
            m->Memory[0x8000] = static_cast<std::uint8_t>(op);
            Regs r{.a = m->A, .b = m->B, .c = m->C, .d = m->D, .e = m->E, .h = m->H, .l = m->L};
            r.f = flags;
            r.sp = m->SP;
            Load(*m, r);
            const auto before = std::make_unique<MachineState>(*m);

            ExecuteInstruction(*m);
            SCOPED_TRACE(testing::Message()
                         << "opcode " << std::hex << op << " flags " << int(flags));
            if (!info.Implemented) {
                ExpectSameState(*m, *before);
                ExecuteInstruction(*m);
                ExpectSameState(*m, *before);
                continue;
            }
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
            const bool jumps = info.Conditional() || op == 0xC3 || op == 0xCD || op == 0xC9 ||
                               op == 0xE9 || op == 0x76;
            if (!jumps) {
                EXPECT_EQ(m->PC, 0x8000 + info.Length);
            }
            EXPECT_EQ(m->Halted, op == 0x76);
        }
    }
}

TEST(Executor, ConditionsTestTheirFlag) {
    struct Cond {
        int code;
        std::uint8_t flag;
        bool holdsWhenSet;
    };
    const Cond conds[] = {{0, fZ, false}, {1, fZ, true}, {2, fCY, false}, {3, fCY, true},
                          {4, fP, false}, {5, fP, true}, {6, fS, false},  {7, fS, true}};
    struct Form {
        std::uint8_t base;
        int target, taken, notTaken, length;
    };
    const Form forms[] = {
        {0xC0, 0xA000, 12, 6, 1}, {0xC2, 0x9000, 10, 7, 3}, {0xC4, 0x9000, 18, 9, 3}};
    for (const Cond& c : conds)
        for (const Form& form : forms)
            for (const bool set : {true, false})
                for (const std::uint8_t others : {std::uint8_t{0x00}, std::uint8_t{0xD5}}) {
                    auto m = BusyMachine(0x8000);
                    Regs r{.a = m->A, .sp = 0x7000};
                    r.f = static_cast<std::uint8_t>((others & ~c.flag) | (set ? c.flag : 0));
                    Load(*m, r);
                    const auto op = static_cast<std::uint8_t>(form.base | c.code << 3);
                    m->Memory[0x8000] = op;
                    m->Memory[0x8001] = 0x00;
                    m->Memory[0x8002] = 0x90;
                    m->Memory[0x7000] = 0x00;
                    m->Memory[0x7001] = 0xA0;
                    ExecuteInstruction(*m);
                    const bool holds = set == c.holdsWhenSet;
                    SCOPED_TRACE(testing::Message()
                                 << "opcode " << std::hex << int(op) << " flags " << int(r.f));
                    EXPECT_EQ(m->PC, holds ? form.target : 0x8000 + form.length);
                    EXPECT_EQ(m->TStates - 12345, holds ? form.taken : form.notTaken);
                }
}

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
    std::copy(std::begin(program), std::end(program), m->Memory.begin());
    m->A = 0xC3;
    m->Ports[0x00] = 0x11;
    for (int i = 0; i < 3; ++i)
        ExecuteInstruction(*m);
    EXPECT_EQ(m->A, 0xC3);
    ExecuteInstruction(*m);
    ExecuteInstruction(*m);
    EXPECT_EQ(m->Ports[0x07], 0xC3);
    EXPECT_EQ(m->Ports[0xFF], 0xC3);
    EXPECT_EQ(m->A, 0x11);
    EXPECT_EQ(m->PC, 10);
    EXPECT_EQ(m->TStates, 4 * 10 + 7);
    EXPECT_FALSE(m->S || m->Z || m->AC || m->P || m->CY);
}

TEST(Executor, PushBPopDCopiesThePair) {
    auto m = std::make_unique<MachineState>();
    m->Memory[0x8000] = 0xC5; // PUSH B
    m->Memory[0x8001] = 0xD1; // POP D
    m->ResetForRun();
    m->B = 0xBE;
    m->C = 0xEF;
    ExecuteInstruction(*m);
    ExecuteInstruction(*m);
    EXPECT_EQ(m->D, 0xBE);
    EXPECT_EQ(m->E, 0xEF);
    EXPECT_EQ(m->SP, 0xFFF0);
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
    EXPECT_EQ(m->Memory[0xFFEE], 0xD5);
    m->Memory[0xFFEE] = 0xFF; // bits 1, 3, 5 set in the stored byte
    m->S = m->Z = m->AC = m->P = m->CY = false;
    ExecuteInstruction(*m);
    EXPECT_EQ(m->GetPSW(), 0x3CD5);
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
    EXPECT_EQ(m->PC, 0x8003);
    EXPECT_EQ(m->SP, 0xFFF0);
    EXPECT_EQ(m->TStates, 28);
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
    while (!m->Halted && count < 1000) {
        ExecuteInstruction(*m);
        ++count;
    }
    EXPECT_EQ(m->A, 63);
    EXPECT_EQ(count, 49);
    EXPECT_EQ(m->TStates, 24 + 9 * (18 + 7 + 10 + 4) + 8 * 10 + 7 + 5);
    EXPECT_EQ(m->PC, 0x800E);
    EXPECT_EQ(m->SP, 0xFFF0);
}

} // namespace
} // namespace pelmora

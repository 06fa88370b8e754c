// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/InterruptInputs.h"
#include "processor/Burst.h"
#include "processor/Executor.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace pelmora {
namespace {

// Flag byte bits of the chip: S Z K AC 0 P V CY.
constexpr std::uint8_t S = 0x80, Z = 0x40, K = 0x20, AC = 0x10, P = 0x04, V = 0x02, CY = 0x01;

// The tests build on the state this leaves: PC at 8000h, SP at FFF0h, the flags clear and the
// T-state count at 0. Code is therefore placed at 8000h, and the first push lands at FFEEh and
// FFEFh.
std::unique_ptr<MachineState> ChipMachine() {
    auto m = std::make_unique<MachineState>();
    SetProcessorModel(*m, ProcessorModel::Chip);
    m->ResetForRun();
    return m;
}

// One instruction at 8000h on the chip. A, the pair register given and the
// flags before; A, that pair (or HL) and the flags after.
struct Case {
    const char* Name;
    // Copied to 8000h. Its length is also the distance PC must move, so a branch that is taken
    // cannot be a case here.
    std::vector<std::uint8_t> Code;
    std::uint8_t A, F;
    std::uint16_t BC, DE, HL;
    std::uint8_t AOut, FOut;
    // Pairs the instruction leaves alone are given again with their old value, which catches a
    // write to the wrong pair.
    std::uint16_t BCOut, DEOut, HLOut;
    int TStates;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.Name;
}

// Each case checked by hand against Intel's documentation of the flags.
// clang-format off
const Case Cases[] = {
    // AC is the carry out of bit 3; SUB is an addition of the complement.
    {"SUB_A_sets_AC",   {0x97}, 0x05, 0,  0, 0, 0, 0x00, Z | AC | P, 0, 0, 0, 4},
    {"ADD_9A_B7",       {0x80}, 0x9A, 0,  0xB700, 0, 0, 0x51, K | AC | V | CY, 0xB700, 0, 0, 4},
    {"ADD_AC_at_16",    {0x80}, 0x09, 0,  0x0800, 0, 0, 0x11, AC | P, 0x0800, 0, 0, 4},
    {"ADD_no_AC_at_10", {0x80}, 0x05, 0,  0x0500, 0, 0, 0x0A, P, 0x0500, 0, 0, 4},
    {"CMP_borrow",      {0xB8}, 0x05, 0,  0x0700, 0, 0, 0x05, S | K | CY, 0x0700, 0, 0, 4},
    {"CMP_equal",       {0xB8}, 0x42, CY, 0x4200, 0, 0, 0x42, Z | AC | P, 0x4200, 0, 0, 4},
    {"SBB_FF_borrows",  {0x98}, 0x12, CY, 0xFF00, 0, 0, 0x12, P | CY, 0xFF00, 0, 0, 4},
    {"SUI_overflow",    {0xD6, 0x01}, 0x80, 0, 0, 0, 0, 0x7F, K | V, 0, 0, 0, 7},
    // ANA sets AC, XRA and ORA clear it; all three clear CY and V.
    {"ANA_sets_AC",     {0xA0}, 0x0F, CY, 0xF000, 0, 0, 0x00, Z | AC | P, 0xF000, 0, 0, 4},
    {"XRA_clears_AC",   {0xAF}, 0x5A, AC | CY | V, 0, 0, 0, 0x00, Z | P, 0, 0, 0, 4},
    {"ORI_sign_is_K",   {0xF6, 0x80}, 0x01, AC, 0, 0, 0, 0x81, S | K | P, 0, 0, 0, 7},
    // INR and DCR: AC from bit 3, V at 7Fh/80h, CY kept.
    {"INR_0F",          {0x3C}, 0x0F, CY, 0, 0, 0, 0x10, AC | CY, 0, 0, 0, 4},
    {"INR_10",          {0x3C}, 0x10, 0,  0, 0, 0, 0x11, P, 0, 0, 0, 4},
    {"INR_7F",          {0x3C}, 0x7F, 0,  0, 0, 0, 0x80, S | AC | V, 0, 0, 0, 4},
    {"INR_80",          {0x3C}, 0x80, 0,  0, 0, 0, 0x81, S | K | P, 0, 0, 0, 4},
    {"DCR_0F",          {0x3D}, 0x0F, 0,  0, 0, 0, 0x0E, AC, 0, 0, 0, 4},
    {"DCR_10",          {0x3D}, 0x10, CY, 0, 0, 0, 0x0F, P | CY, 0, 0, 0, 4},
    {"DCR_7F",          {0x3D}, 0x7F, 0,  0, 0, 0, 0x7E, AC | P, 0, 0, 0, 4},
    {"DCR_80",          {0x3D}, 0x80, 0,  0, 0, 0, 0x7F, K | V, 0, 0, 0, 4},
    // DAA decides both steps on the A it is given and sets every flag.
    {"DAA_after_99_plus_01", {0x27}, 0x9A, S | K | P, 0, 0, 0, 0x00, Z | AC | P | CY, 0, 0, 0, 4},
    {"DAA_low_step_only",    {0x27}, 0x12, AC | Z, 0, 0, 0, 0x18, P, 0, 0, 0, 4},
    {"DAA_FA",               {0x27}, 0xFA, 0, 0, 0, 0, 0x60, AC | P | CY, 0, 0, 0, 4},
    // INX and DCX: K when the pair wraps, nothing else.
    {"INX_H_FFFF",      {0x23}, 0, S | CY, 0, 0, 0xFFFF, 0, S | K | CY, 0, 0, 0x0000, 6},
    {"INX_H_clears_K",  {0x23}, 0, K,      0, 0, 0x1234, 0, 0, 0, 0, 0x1235, 6},
    {"DCX_B_0000",      {0x0B}, 0, 0,      0, 0, 0, 0, K, 0xFFFF, 0, 0, 6},
    // DAD: CY and the 16-bit overflow; K = V xor S.
    {"DAD_overflow",    {0x29}, 0, 0, 0, 0, 0x4000, 0, K | V, 0, 0, 0x8000, 10},
    {"DAD_carry",       {0x29}, 0, S, 0, 0, 0x8000, 0, S | V | CY, 0, 0, 0x0000, 10},
    // The undocumented ten.
    {"DSUB",            {0x08}, 0, 0, 0x0001, 0, 0x1000, 0, P, 0x0001, 0, 0x0FFF, 10},
    {"DSUB_borrow",     {0x08}, 0, 0, 0x0001, 0, 0x0000, 0, S | K | P | CY, 0x0001, 0, 0xFFFF, 10},
    {"DSUB_zero",       {0x08}, 0, CY, 0x1234, 0, 0x1234, 0, Z | AC | P, 0x1234, 0, 0x0000, 10},
    {"ARHL",            {0x10}, 0, Z, 0, 0, 0x8003, 0, Z | CY, 0, 0, 0xC001, 7},
    {"RDEL",            {0x18}, 0, 0, 0, 0x8001, 0, 0, CY, 0, 0x0002, 0, 10},
    {"RDEL_carry_in",   {0x18}, 0, CY | V, 0, 0x4000, 0, 0, V, 0, 0x8001, 0, 10},
    {"LDHI",            {0x28, 0x05}, 0, S, 0, 0, 0x10FE, 0, S, 0, 0x1103, 0x10FE, 10},
};
// clang-format on

class Chip : public testing::TestWithParam<Case> {};

// Loads the registers and flags of a case, runs a single instruction and compares A, the flags,
// the three pairs, the cost and PC, whichever of them the instruction is meant to change.
TEST_P(Chip, OneInstruction) {
    const Case& c = GetParam();
    auto m = ChipMachine();
    std::copy(c.Code.begin(), c.Code.end(), m->Memory.begin() + 0x8000);
    m->A = c.A;
    m->SetFlags(c.F);
    const auto put = [](std::uint8_t& high, std::uint8_t& low, std::uint16_t v) {
        high = static_cast<std::uint8_t>(v >> 8);
        low = static_cast<std::uint8_t>(v);
    };
    put(m->B, m->C, c.BC);
    put(m->D, m->E, c.DE);
    put(m->H, m->L, c.HL);
    ExecuteInstruction(*m);
    EXPECT_EQ(m->A, c.AOut);
    // The flags are printed again in hex, where S, Z, K and AC are the high digit and P, V and CY
    // the low one.
    EXPECT_EQ(m->GetFlags(), c.FOut) << std::hex << int(m->GetFlags());
    EXPECT_EQ(m->GetRegPair(0, false), c.BCOut);
    EXPECT_EQ(m->GetRegPair(1, false), c.DEOut);
    EXPECT_EQ(m->GetRegPair(2, false), c.HLOut);
    EXPECT_EQ(m->TStates, c.TStates);
    EXPECT_EQ(m->PC, 0x8000 + c.Code.size());
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Flags, Chip, testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

// RSTV, JNK and JK branch on V and K, with their two costs; SHLX and LHLX
// store and load HL at DE; LDSI adds to SP.
TEST(ChipModel, UndocumentedBranchesAndTransfers) {
    auto m = ChipMachine();
    m->Memory[0x8000] = 0xCB; // RSTV
    m->SetFlags(V);
    ExecuteInstruction(*m);
    // With V set the instruction acts as a call to 0040h.
    EXPECT_EQ(m->PC, 0x0040);
    EXPECT_EQ(m->SP, 0xFFEE);
    // The return address is 8001h, just after the one-byte opcode: low byte at FFEEh, high byte at
    // FFEFh.
    EXPECT_EQ(m->Memory[0xFFEE], 0x01);
    EXPECT_EQ(m->Memory[0xFFEF], 0x80);
    EXPECT_EQ(m->TStates, 12);

    // A fresh machine has V clear, so the same opcode falls through to the next byte at half the
    // cost.
    m = ChipMachine();
    m->Memory[0x8000] = 0xCB;
    ExecuteInstruction(*m);
    EXPECT_EQ(m->PC, 0x8001);
    EXPECT_EQ(m->TStates, 6);

    // DDh jumps when K is clear, FDh when it is set. Taken, they go to 1234h in 10 T-states;
    // otherwise they step over all three bytes in 7.
    for (const auto& [op, k, taken] :
         {std::tuple{0xDD, false, true}, std::tuple{0xDD, true, false},
          std::tuple{0xFD, true, true}, std::tuple{0xFD, false, false}}) {
        m = ChipMachine();
        m->Memory[0x8000] = static_cast<std::uint8_t>(op);
        m->Memory[0x8001] = 0x34;
        m->Memory[0x8002] = 0x12;
        m->K = k;
        ExecuteInstruction(*m);
        EXPECT_EQ(m->PC, taken ? 0x1234 : 0x8003) << op << k;
        EXPECT_EQ(m->TStates, taken ? 10 : 7) << op << k;
    }

    m = ChipMachine();
    const std::uint8_t code[] = {0xD9, 0x38, 0x20, 0x21,
                                 0x00, 0x00, 0xED}; // SHLX; LDSI 20; LXI H,0; LHLX
    std::copy(std::begin(code), std::end(code), m->Memory.begin() + 0x8000);
    m->H = 0xAB;
    m->L = 0xCD;
    m->D = 0x90;
    m->E = 0x00;
    ExecuteInstruction(*m);
    // L goes to the address in DE and H to the one after it, as SHLD does with its own address.
    EXPECT_EQ(m->Memory[0x9000], 0xCD);
    EXPECT_EQ(m->Memory[0x9001], 0xAB);
    ExecuteInstruction(*m); // LDSI 20: DE = FFF0 + 20, wrapped
    EXPECT_EQ(m->GetRegPair(1, false), 0x0010);
    // LDSI has just overwritten DE, so it must point at 9000h again before LHLX reads through it.
    m->D = 0x90;
    m->E = 0x00;
    ExecuteInstruction(*m);
    // LXI H,0 ran just before, so ABCDh in HL can only have come from memory.
    ExecuteInstruction(*m);
    EXPECT_EQ(m->HL(), 0xABCD);
    EXPECT_EQ(m->TStates, 10 + 10 + 10 + 10);
}

// PUSH PSW carries K and V; POP PSW loads every bit but 3. The classic
// models still drop bits 1, 3 and 5.
TEST(ChipModel, PushAndPopPswCarryKAndV) {
    for (const ProcessorModel model : {ProcessorModel::Chip, ProcessorModel::Classic}) {
        auto m = std::make_unique<MachineState>();
        SetProcessorModel(*m, model);
        m->ResetForRun();
        const std::uint8_t code[] = {0xF5, 0xF1, 0xF1}; // PUSH PSW; POP PSW; POP PSW
        std::copy(std::begin(code), std::end(code), m->Memory.begin() + 0x8000);
        m->A = 0x12;
        // The classic models get CY alone, because K and V would not survive SetFlags there.
        m->SetFlags(model == ProcessorModel::Chip ? K | V | CY : CY);
        ExecuteInstruction(*m);
        // A was pushed first, to FFEFh, so the flag byte is at FFEEh, where SP now points.
        EXPECT_EQ(m->Memory[0xFFEE], model == ProcessorModel::Chip ? K | V | CY : CY);
        // Replacing the saved flags with FFh makes POP show which bits the model can hold: F7h
        // lacks bit 3, D5h lacks bits 5, 3 and 1.
        m->Memory[0xFFEE] = 0xFF;
        ExecuteInstruction(*m);
        EXPECT_EQ(m->GetFlags(), model == ProcessorModel::Chip ? 0xF7 : 0xD5);
    }
}

// Every decimal addition with ADC and DAA comes out as the decimal sum on
// the chip too.
TEST(ChipModel, DecimalAddOfEveryPair) {
    auto m = ChipMachine();
    m->Memory[0x8000] = 0x88; // ADC B
    m->Memory[0x8001] = 0x27; // DAA
    // Packs two decimal digits into a byte: 47 becomes 47h. It holds for 0 to 99, which is why the
    // sum is reduced modulo 100 before the comparison.
    const auto bcd = [](int n) { return static_cast<std::uint8_t>(n / 10 << 4 | n % 10); };
    int wrong = 0;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y)
            for (const bool carry : {false, true}) {
                // The two instructions of the previous round moved PC to 8002h.
                m->PC = 0x8000;
                m->A = bcd(x);
                m->B = bcd(y);
                m->SetFlags(carry ? CY : 0);
                // For 99 + 99 + 1 ADC leaves 33h with AC and CY set; DAA then adds 66h, giving 99h
                // with CY still set, which stands for 199.
                ExecuteInstruction(*m);
                ExecuteInstruction(*m);
                const int sum = x + y + (carry ? 1 : 0);
                // Counts the misses over all 20,000 sums, so that a broken DAA reports one number
                // instead of thousands of failures.
                wrong += m->A != bcd(sum % 100) || m->CY != (sum >= 100) ? 1 : 0;
            }
    EXPECT_EQ(wrong, 0);
}

// A small model of the chip written from the flag rules alone, sharing no
// code with the executor: registers as an array, flags as booleans.
struct Model {
    // Indexed by the register code in the opcode. Code 6 means the byte at HL, so R[6] is never
    // used and stays 0.
    std::array<std::uint8_t, 8> R{}; // B C D E H L - A
    bool Fs = false, Fz = false, Fk = false, Fac = false, Fp = false, Fv = false, Fcy = false;
    std::uint16_t SP = 0, PC = 0;
    std::int64_t T = 0;
    std::array<std::uint8_t, 65536> Mem{};
    std::array<std::uint8_t, 256> Ports{};

    // True for an even number of ones, so 00h has parity and 01h has not.
    static bool Parity(unsigned v) {
        int n = 0;
        for (int i = 0; i < 8; ++i)
            n += static_cast<int>((v >> i) & 1U);
        return n % 2 == 0;
    }
    // Pair 3 is SP here; PUSH and POP, where 3 means A and the flags, handle that case themselves.
    std::uint16_t Pair(int p) const {
        return p == 3 ? SP
                      : static_cast<std::uint16_t>(R[2 * static_cast<std::size_t>(p)] << 8 |
                                                   R[2 * static_cast<std::size_t>(p) + 1]);
    }
    void SetPair(int p, unsigned v) {
        if (p == 3) {
            SP = static_cast<std::uint16_t>(v);
            return;
        }
        const auto at = 2 * static_cast<std::size_t>(p);
        R[at] = static_cast<std::uint8_t>(v >> 8);
        R[at + 1] = static_cast<std::uint8_t>(v);
    }
    // Returns a reference, so the same call serves as source and as destination, in a register or
    // in memory at HL.
    std::uint8_t& Reg(int code) { return code == 6 ? Mem[Pair(2)] : R[code]; }
    // The cast wraps the address, so an instruction at FFFFh takes its operands from 0000h on.
    std::uint8_t Fetch(int offset) const { return Mem[static_cast<std::uint16_t>(PC + offset)]; }
    std::uint16_t Fetch16() const { return static_cast<std::uint16_t>(Fetch(2) << 8 | Fetch(1)); }
    void Result(unsigned r, bool overflow) {
        r &= 0xFF;
        Fs = r >= 0x80;
        Fz = r == 0;
        Fp = Parity(r);
        Fv = overflow;
        // K is V xor S, so both must be set before it.
        Fk = Fv != Fs;
    }
    // x + y + c with every flag of an addition; sub: y is complemented and
    // CY becomes the borrow.
    std::uint8_t Sum(unsigned x, unsigned y, unsigned c, bool sub) {
        // Subtraction adds the complement, with c as the 1 that completes the negation. 05h - 07h
        // becomes 05h + F8h + 1 = FEh; no carry out of bit 7 means a borrow, so CY is set.
        if (sub)
            y = ~y & 0xFF;
        // Kept wider than a byte, since bit 8 is the carry tested below.
        const unsigned r = x + y + c;
        Fac = (x & 15) + (y & 15) + c > 15;
        // Overflow means that both operands have the same sign and the result has the other: 7Fh +
        // 01h = 80h. For a subtraction y is already complemented, so the same test holds.
        Result(r, ((x ^ r) & (y ^ r) & 0x80) != 0);
        Fcy = sub ? r < 0x100 : r > 0xFF;
        return static_cast<std::uint8_t>(r);
    }
    // High byte first and downwards, so the word lies in memory low byte first. A sum such as PC +
    // 3 may exceed FFFFh; the casts drop the excess.
    void Push(unsigned v) {
        SP = static_cast<std::uint16_t>(SP - 1);
        Mem[SP] = static_cast<std::uint8_t>(v >> 8);
        SP = static_cast<std::uint16_t>(SP - 1);
        Mem[SP] = static_cast<std::uint8_t>(v);
    }
    std::uint16_t Pop() {
        const std::uint16_t v =
            static_cast<std::uint16_t>(Mem[static_cast<std::uint16_t>(SP + 1)] << 8 | Mem[SP]);
        SP = static_cast<std::uint16_t>(SP + 2);
        return v;
    }
    // Bit 3 is left 0, as in the chip's flag byte.
    std::uint8_t Flags() const {
        return static_cast<std::uint8_t>(Fs << 7 | Fz << 6 | Fk << 5 | Fac << 4 | Fp << 2 |
                                         Fv << 1 | static_cast<int>(Fcy));
    }
    bool Condition(int c) const {
        const bool flag[] = {Fz, Fcy, Fp, Fs};
        // Codes come in pairs per flag, the even one wanting it clear and the odd one set: 0 is
        // "not zero", 1 is "zero", 2 is "no carry".
        return flag[c / 2] == (c % 2 == 1);
    }
    // One instruction: its length and its cost, or a branch that set PC.
    void Step() {
        // The opcode is decoded by its bit groups, from the large regular families down to a
        // switch for the rest. The order of the tests matters where the patterns overlap.
        const unsigned op = Mem[PC];
        // The two register fields and the pair field; d also serves as the number of the
        // arithmetic operation, the condition or the restart.
        const int d = static_cast<int>(op >> 3 & 7), s = static_cast<int>(op & 7),
                  p = static_cast<int>(op >> 4 & 3);
        int len = 1, t = 4;
        // Sets PC and T itself, so callers must return at once and not reach the common update at
        // the end of Step.
        auto jump = [&](bool take, int yes, int no) {
            if (take) {
                PC = Fetch16();
                T += yes;
            } else {
                PC = static_cast<std::uint16_t>(PC + 3);
                T += no;
            }
        };
        // Must come before the MOV test: 76h matches that pattern too and would be a move from
        // memory to memory.
        if (op == 0x76) {
            T += 5; // HLT: PC stays
            return;
        }
        if ((op & 0xC0) == 0x40) {
            Reg(d) = Reg(s);
            t = d == 6 || s == 6 ? 7 : 4;
        } else if ((op & 0xC0) == 0x80 || (op & 0xC7) == 0xC6) {
            // Both forms share the operation in d; the top two bits are 11 for an immediate
            // operand and 10 for a register.
            const bool imm = (op & 0xC0) == 0xC0;
            const std::uint8_t v = imm ? Fetch(1) : Reg(s);
            len = imm ? 2 : 1;
            t = imm || s == 6 ? 7 : 4;
            std::uint8_t& a = R[7];
            switch (d) {
            case 0:
                a = Sum(a, v, 0, false);
                break;
            case 1:
                a = Sum(a, v, Fcy, false);
                break;
            case 2:
                a = Sum(a, v, 1, true);
                break;
            case 3:
                // SBB: an incoming borrow takes away the 1 that completes the negation. 12h - FFh
                // with CY set is 12h + 00h + 0 = 12h, with a borrow again.
                a = Sum(a, v, !Fcy, true);
                break;
            case 7:
                // CMP is SUB with the result thrown away; the flags set inside Sum are all that is
                // wanted.
                Sum(a, v, 1, true);
                break;
            default:
                // A must hold the new value before Result takes S, Z, P and K from it. Result
                // leaves AC and CY alone, so they follow separately.
                a = static_cast<std::uint8_t>(d == 4 ? a & v : d == 5 ? a ^ v : a | v);
                Result(a, false);
                Fac = d == 4;
                Fcy = false;
            }
        } else if ((op & 0xC7) == 0x06) {
            Reg(d) = Fetch(1);
            len = 2;
            t = d == 6 ? 10 : 7;
        } else if ((op & 0xC6) == 0x04) {
            // INR and DCR keep CY, but Sum overwrites it, so it is saved and put back.
            const bool cy = Fcy;
            // The low opcode bit picks DCR, which then is x + FEh + 1, that is x - 1.
            Reg(d) = Sum(Reg(d), 1, op & 1 ? 1 : 0, op & 1);
            Fcy = cy;
            t = d == 6 ? 10 : 4;
        } else if ((op & 0xCF) == 0x01) {
            SetPair(p, Fetch16());
            len = 3;
            t = 10;
        } else if ((op & 0xC7) == 0x03) {
            const unsigned v = Pair(p);
            // Judged on the old value: INX wraps from FFFFh, DCX from 0000h. No other flag
            // changes.
            Fk = (op & 8) == 0 ? v == 0xFFFF : v == 0;
            SetPair(p, (op & 8) == 0 ? v + 1 : v - 1);
            t = 6;
        } else if ((op & 0xCF) == 0x09) {
            const unsigned x = Pair(2), y = Pair(p), r = x + y;
            Fcy = r > 0xFFFF;
            Fv = ((x ^ r) & (y ^ r) & 0x8000) != 0;
            // DAD leaves S as it was, so K combines the new V with the old S. 8000h + 8000h with S
            // set gives V and CY but no K.
            Fk = Fv != Fs;
            SetPair(2, r);
            t = 10;
        } else if ((op & 0xCF) == 0xC5) {
            // In PUSH and POP pair 3 is A with the flags, not SP.
            Push(p == 3 ? R[7] << 8 | Flags() : Pair(p));
            t = 12;
        } else if ((op & 0xCF) == 0xC1) {
            const std::uint16_t v = Pop();
            if (p == 3) {
                R[7] = static_cast<std::uint8_t>(v >> 8);
                // Bit 3 of the popped byte is ignored, so it cannot come back with the next PUSH
                // PSW.
                Fs = v & 0x80, Fz = v & 0x40, Fk = v & 0x20, Fac = v & 0x10, Fp = v & 4, Fv = v & 2,
                Fcy = v & 1;
            } else {
                SetPair(p, v);
            }
            t = 10;
        } else if ((op & 0xC7) == 0xC0) {
            if (Condition(d)) {
                PC = Pop();
                T += 12;
            } else {
                PC = static_cast<std::uint16_t>(PC + 1);
                T += 6;
            }
            return;
        } else if ((op & 0xC7) == 0xC2) {
            jump(Condition(d), 10, 7);
            return;
        } else if ((op & 0xC7) == 0xC4) {
            if (Condition(d)) {
                // The return address needs the old PC, so the push precedes the jump. The target
                // is read after the push, so a stack lying over the operand bytes changes it.
                Push(PC + 3);
                PC = Fetch16();
                T += 18;
            } else {
                PC = static_cast<std::uint16_t>(PC + 3);
                T += 9;
            }
            return;
        } else if ((op & 0xC7) == 0xC7) {
            Push(PC + 1);
            // The number of the restart is already in place as a multiple of 8: CFh goes to 0008h.
            PC = static_cast<std::uint16_t>(op & 0x38);
            T += 12;
            return;
        } else {
            // clang-format off
            switch (op) {
            // CY takes bit 7 first and then supplies the new bit 0, so the order of the two
            // assignments matters.
            case 0x07: Fcy = R[7] >> 7; R[7] = static_cast<std::uint8_t>(R[7] << 1 | Fcy); break;
            case 0x0F: Fcy = R[7] & 1; R[7] = static_cast<std::uint8_t>(R[7] >> 1 | Fcy << 7); break;
            // Here the old CY enters at bit 0, so it is kept before bit 7 replaces it.
            case 0x17: { const bool c = Fcy; Fcy = R[7] >> 7; R[7] = static_cast<std::uint8_t>(R[7] << 1 | c); break; }
            case 0x1F: { const bool c = Fcy; Fcy = R[7] & 1; R[7] = static_cast<std::uint8_t>(R[7] >> 1 | c << 7); break; }
            case 0x27: {
                const std::uint8_t a = R[7];
                // Both corrections are chosen from the A before any addition. For 9Ah the low
                // digit asks for 6 and 9Ah > 99h for 60h; adding 66h gives 00h with CY.
                const bool high = a > 0x99 || Fcy;
                const int fix = ((a & 15) > 9 || Fac ? 6 : 0) + (high ? 0x60 : 0);
                R[7] = Sum(a, fix, 0, false);
                // Replaces the carry Sum left: with A = 12h and CY set, adding 60h carries nothing
                // out, yet CY has to stay.
                Fcy = high;
                break;
            }
            case 0x2F: R[7] = static_cast<std::uint8_t>(~R[7]); break;
            case 0x37: Fcy = true; break;
            case 0x3F: Fcy = !Fcy; break;
            case 0x02: case 0x12: Mem[Pair(p)] = R[7]; t = 7; break;
            case 0x0A: case 0x1A: R[7] = Mem[Pair(p)]; t = 7; break;
            // The second address wraps, so a store at FFFFh puts H at 0000h.
            case 0x22: Mem[Fetch16()] = R[5]; Mem[static_cast<std::uint16_t>(Fetch16() + 1)] = R[4]; len = 3; t = 16; break;
            case 0x2A: R[5] = Mem[Fetch16()]; R[4] = Mem[static_cast<std::uint16_t>(Fetch16() + 1)]; len = 3; t = 16; break;
            case 0x32: Mem[Fetch16()] = R[7]; len = 3; t = 13; break;
            case 0x3A: R[7] = Mem[Fetch16()]; len = 3; t = 13; break;
            case 0xD3: Ports[Fetch(1)] = R[7]; len = 2; t = 10; break;
            case 0xDB: R[7] = Ports[Fetch(1)]; len = 2; t = 10; break;
            case 0xE3: {
                // Pop then push swaps HL with the top word and leaves SP where it was.
                const std::uint16_t top = Pop();
                Push(Pair(2));
                SetPair(2, top);
                t = 16;
                break;
            }
            case 0xEB: { const std::uint16_t de = Pair(1); SetPair(1, Pair(2)); SetPair(2, de); break; }
            case 0xF9: SP = Pair(2); t = 6; break;
            case 0xC3: PC = Fetch16(); T += 10; return;
            case 0xC9: PC = Pop(); T += 10; return;
            case 0xCD: Push(PC + 3); PC = Fetch16(); T += 18; return;
            case 0xE9: PC = Pair(2); T += 6; return;
            case 0x08: { // DSUB: L - C, then H - B with the borrow
                // The low bytes go first because their borrow, left in CY, feeds the high bytes.
                // For 1000h - 0001h the low half is FFh with a borrow and the high half 0Fh.
                const std::uint8_t low = Sum(R[5], R[1], 1, true);
                const std::uint8_t high = Sum(R[4], R[0], !Fcy, true);
                SetPair(2, high << 8 | low);
                // Sum judged the high byte alone; Z has to speak for all 16 bits, or 0001h would
                // count as zero.
                Fz = Pair(2) == 0;
                t = 10;
                break;
            }
            // Bit 15 is copied back to keep the sign, and bit 0 goes to CY: 8003h becomes C001h
            // with CY set.
            case 0x10: Fcy = R[5] & 1; SetPair(2, (Pair(2) & 0x8000) | Pair(2) >> 1); t = 7; break;
            // Rotates DE left through CY: 4000h with CY set becomes 8001h with CY clear. V keeps
            // its value.
            case 0x18: { const bool c = Fcy; Fcy = Pair(1) >> 15; SetPair(1, Pair(1) << 1 | c); t = 10; break; }
            case 0x28: SetPair(1, Pair(2) + Fetch(1)); len = 2; t = 10; break;
            // Only DE changes; the sum wraps at 16 bits and no flag is touched.
            case 0x38: SetPair(1, SP + Fetch(1)); len = 2; t = 10; break;
            case 0xCB:
                if (Fv) {
                    Push(PC + 1);
                    PC = 0x40;
                    T += 12;
                } else {
                    PC = static_cast<std::uint16_t>(PC + 1);
                    T += 6;
                }
                return;
            case 0xD9: Mem[Pair(1)] = R[5]; Mem[static_cast<std::uint16_t>(Pair(1) + 1)] = R[4]; t = 10; break;
            case 0xED: R[5] = Mem[Pair(1)]; R[4] = Mem[static_cast<std::uint16_t>(Pair(1) + 1)]; t = 10; break;
            case 0xDD: jump(!Fk, 10, 7); return;
            case 0xFD: jump(Fk, 10, 7); return;
            default: break; // NOP
            }
            // clang-format on
        }
        // Reached by instructions that simply run on to the next one; HLT and the branches have
        // returned with PC and T already set.
        PC = static_cast<std::uint16_t>(PC + len);
        T += t;
    }
};

// Returns void because the ASSERT macros leave the function at the first difference. The 0 in the
// register list matches the model's unused entry 6.
void ExpectSame(const MachineState& m, const Model& r, int program, std::int64_t step) {
    const std::array<std::uint8_t, 8> regs = {m.B, m.C, m.D, m.E, m.H, m.L, 0, m.A};
    ASSERT_EQ(regs, r.R) << "program " << program << " step " << step;
    ASSERT_EQ(m.GetFlags(), r.Flags()) << "program " << program << " step " << step;
    ASSERT_EQ(m.SP, r.SP) << "program " << program << " step " << step;
    ASSERT_EQ(m.PC, r.PC) << "program " << program << " step " << step;
    ASSERT_EQ(m.TStates, r.T) << "program " << program << " step " << step;
}

// Random programs over all 256 opcodes but RIM, SIM, EI and DI (the
// interrupt tests have those), stepped one at a time and run as bursts,
// against the model above.
TEST(ChipModel, AgreesWithAnIndependentModelOnRandomPrograms) {
    // A fixed seed gives the same programs on each run, so a reported program and step can be
    // found again.
    std::mt19937 random(85);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int program = 0; program < 40; ++program) {
        auto m = ChipMachine();
        auto r = std::make_unique<Model>();
        for (std::size_t a = 0; a < m->Memory.size(); ++a) {
            int op = byte(random);
            // A HLT holds PC where it is and would use up the remaining steps, so only about one
            // in 28 of those drawn is kept; the others become NOP.
            if (op == 0x20 || op == 0x30 || op == 0xF3 || op == 0xFB ||
                (op == 0x76 && byte(random) > 8))
                op = 0x00;
            m->Memory[a] = r->Mem[a] = static_cast<std::uint8_t>(op);
        }
        for (std::size_t p = 0; p < m->Ports.size(); ++p)
            m->Ports[p] = r->Ports[p] = static_cast<std::uint8_t>(byte(random));
        for (int i = 0; i < 8; ++i)
            r->R[i] = i == 6 ? 0 : static_cast<std::uint8_t>(byte(random));
        m->B = r->R[0], m->C = r->R[1], m->D = r->R[2], m->E = r->R[3];
        m->H = r->R[4], m->L = r->R[5], m->A = r->R[7];
        // Bit 3 is masked out because neither side can hold it.
        const auto f = static_cast<std::uint8_t>(byte(random) & 0xF7);
        m->SetFlags(f);
        r->Fs = f & S, r->Fz = f & Z, r->Fk = f & K, r->Fac = f & AC, r->Fp = f & P;
        r->Fv = f & V, r->Fcy = f & CY;
        m->PC = r->PC = static_cast<std::uint16_t>(byte(random) << 8 | byte(random));
        m->SP = r->SP = static_cast<std::uint16_t>(byte(random) << 8 | byte(random));
        r->T = 0;
        // Copied before the first step, so that the burst starts from the same state as the
        // stepped run.
        auto burst = std::make_unique<MachineState>(*m);
        const std::int64_t steps = 2000;
        for (std::int64_t i = 0; i < steps; ++i) {
            ExecuteInstruction(*m);
            r->Step();
            // Comparing after each step names the first instruction that goes wrong; the 64K of
            // memory are compared once, after the last step.
            ExpectSame(*m, *r, program, i);
        }
        EXPECT_TRUE(m->Memory == r->Mem) << "program " << program;
        // The stepped machine has just been held against the model, so it now serves as the
        // reference for the burst path.
        ExecuteSteps(*burst, steps);
        EXPECT_TRUE(*burst == *m) << "program " << program;
    }
}

} // namespace
} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferenceInterpreter.h"

#include <array>
#include <utility>

// Written apart from the simulator's executor on purpose: it shares no code
// with it, so that the comparison measures the executor's structure against
// the plainest fast one, and so that the benchmark can check both agree.

namespace pelmora::bench {
namespace {

// Runs 8085 machine code for a set number of steps by reading the opcode at pc and switching on
// it. ReferenceRun copies registers and flags out of MachineState, works on the copies, and stores
// them back once after the last step, while memory and ports are changed in place through
// pointers. The macros between the copy and the loop are the building blocks of the cases: some do
// arithmetic and set flags, others advance pc, add T-states and leave the switch. The parity table
// built here at compile time supplies the one flag that would otherwise need a bit count at each
// result.
constexpr std::array<bool, 256> BuildParity() {
    std::array<bool, 256> even{};
    for (int v = 0; v < 256; ++v) {
        int ones = 0;
        // Shifting each of the eight bits down to bit 0 and masking it adds 1 for every bit that
        // is set.
        for (int bit = 0; bit < 8; ++bit)
            ones += (v >> bit) & 1;
        // Even counts give true: v = 3 has two ones and gives true, v = 1 has one and gives false,
        // and v = 0 has none, which counts as even.
        even[v] = ones % 2 == 0;
    }
    return even;
}
constexpr std::array<bool, 256> EvenParity = BuildParity();

} // namespace

// With steps zero or negative the loop body does not run and the same values are written back. The
// code indexes memory with any 16-bit address and ports with any byte, so m.Memory must hold 65536
// bytes and m.Ports 256.
void ReferenceRun(MachineState& m, std::int64_t steps) {
    // Stores through mem are byte stores, which the language lets overlap any object. Working on
    // locals rather than on the fields of m spares the compiler from reloading them after each
    // store. Until the write-back at the end, m holds the old values.
    std::uint8_t a = m.A, b = m.B, c = m.C, d = m.D, e = m.E, h = m.H, l = m.L;
    bool fs = m.S, fz = m.Z, fac = m.AC, fp = m.P, fcy = m.CY;
    std::uint16_t sp = m.SP, pc = m.PC;
    std::int64_t t = m.TStates;
    bool halted = m.Halted;
    // These two are not copies: a store by the program is visible in m at once, and also to the
    // next opcode fetch, so code that rewrites itself works.
    std::uint8_t* const mem = m.Memory.data();
    std::uint8_t* const ports = m.Ports.data();

// Integer promotion makes the arithmetic below int. These casts cut the result back to register
// width, which is what makes 0xFF + 1 wrap to 0 and an address past 0xFFFF start again at 0.
#define U8(x) static_cast<std::uint8_t>(x)
#define U16(x) static_cast<std::uint16_t>(x)
#define HL U16(h << 8 | l)
// The operands are found relative to pc, so a case must read D8 or D16 before it moves pc. The
// address wraps: with pc = 0xFFFF, D8 reads mem[0].
#define D8 mem[U16(pc + 1)]
// The low byte comes first in memory: 00 90 after the opcode gives 0x9000.
#define D16 U16(mem[U16(pc + 2)] << 8 | mem[U16(pc + 1)])
// r is expanded four times and used as a table index, so it must be an unsigned byte without side
// effects. That is why callers first store the result in a byte variable. fac and fcy are left
// alone.
#define SZP(r)                                                                                     \
    do {                                                                                           \
        fs = (r) > 127;                                                                            \
        fz = (r) == 0;                                                                             \
        fp = EvenParity[r];                                                                        \
    } while (0)
// v_ and c_ are taken before a or fcy changes, so ADD(a, fcy) adds the old values. fac comes from
// the low digits and must be worked out while a is still the old one. With a = 0x38 and v = 0x27
// the digits give 8 + 7 = 15, so fac is true, a becomes 0x5F and fcy is false.
#define ADD(v, cin)                                                                                \
    do {                                                                                           \
        const int v_ = (v), c_ = (cin) ? 1 : 0;                                                    \
        fac = (a & 15) + (v_ & 15) + c_ >= 10;                                                     \
        const int r_ = a + v_ + c_;                                                                \
        fcy = r_ > 255;                                                                            \
        a = U8(r_);                                                                                \
        SZP(a);                                                                                    \
    } while (0)
// The borrow is added to v in an int because the sum can be 256. With v = 0xFF and a borrow, a <
// 256 holds for every a, so fcy is set and a keeps its value. fac is not touched.
#define SUB(v, bin)                                                                                \
    do {                                                                                           \
        const int s_ = (v) + ((bin) ? 1 : 0);                                                      \
        fcy = a < s_;                                                                              \
        a = U8(a - s_);                                                                            \
        SZP(a);                                                                                    \
    } while (0)
// The same flags as SUB without a borrow, but the difference goes to a temporary byte and a
// survives. Equal values give fz true and fcy false; a smaller than v gives fcy true.
#define CMP(v)                                                                                     \
    do {                                                                                           \
        const int v_ = (v);                                                                        \
        fcy = a < v_;                                                                              \
        const std::uint8_t r_ = U8(a - v_);                                                        \
        SZP(r_);                                                                                   \
    } while (0)
// The expression is evaluated in full before a is replaced. fcy is cleared in all cases and fac
// keeps its old value.
#define LOGIC(expr)                                                                                \
    do {                                                                                           \
        a = U8(expr);                                                                              \
        SZP(a);                                                                                    \
        fcy = false;                                                                               \
    } while (0)
// The break leaves the switch and starts the next step. It must therefore stand directly in a
// case: inside a do-while it would leave only that loop, and under an if without braces only the
// first statement would be conditional. TWO and THREE work the same way for longer instructions.
#define ONE(cost)                                                                                  \
    pc = U16(pc + 1);                                                                              \
    t += (cost);                                                                                   \
    break
#define TWO(cost)                                                                                  \
    pc = U16(pc + 2);                                                                              \
    t += (cost);                                                                                   \
    break
#define THREE(cost)                                                                                \
    pc = U16(pc + 3);                                                                              \
    t += (cost);                                                                                   \
    break
// The stack grows downwards with the high byte at the higher address: sp = 0x3000 and v = 0x1234
// put 0x34 at 0x2FFE and 0x12 at 0x2FFF and leave sp at 0x2FFE.
#define PUSH(v)                                                                                    \
    do {                                                                                           \
        const std::uint16_t v_ = (v);                                                              \
        mem[U16(sp - 2)] = U8(v_);                                                                 \
        mem[U16(sp - 1)] = U8(v_ >> 8);                                                            \
        sp = U16(sp - 2);                                                                          \
    } while (0)
// Only reads the word at sp. The user of the macro must add 2 to sp afterwards, since the address
// is formed from the old sp.
#define POP U16(mem[U16(sp + 1)] << 8 | mem[sp])
// Packs the flags into the byte that is pushed along with a, leaving bits 5, 3 and 1 at zero. fz,
// fp and fcy alone give 0x40 + 0x04 + 0x01 = 0x45.
#define FLAGS                                                                                      \
    U8((fs ? 0x80 : 0) | (fz ? 0x40 : 0) | (fac ? 0x10 : 0) | (fp ? 0x04 : 0) | (fcy ? 1 : 0))
// D16 replaces pc as a whole, so a taken jump adds no length. A jump not taken steps over all
// three bytes and costs 3 T-states less.
#define JCC(cond)                                                                                  \
    if (cond) {                                                                                    \
        pc = D16;                                                                                  \
        t += 10;                                                                                   \
    } else {                                                                                       \
        pc = U16(pc + 3);                                                                          \
        t += 7;                                                                                    \
    }                                                                                              \
    break
// The return address has to be saved before pc is overwritten. The target is read after the two
// stores, so if the stack overlaps the operand bytes the call goes to the changed address.
// ThreadedReferenceRun has the same order, and the two must stay alike to agree.
#define CALL_                                                                                      \
    do {                                                                                           \
        const std::uint16_t back_ = U16(pc + 3);                                                   \
        mem[U16(sp - 1)] = U8(back_ >> 8);                                                         \
        mem[U16(sp - 2)] = U8(back_);                                                              \
        sp = U16(sp - 2);                                                                          \
        pc = D16;                                                                                  \
    } while (0)
// CALL_ sets pc itself, so only the path not taken moves pc, past the opcode and its two address
// bytes.
#define CCC(cond)                                                                                  \
    if (cond) {                                                                                    \
        CALL_;                                                                                     \
        t += 18;                                                                                   \
    } else {                                                                                       \
        pc = U16(pc + 3);                                                                          \
        t += 9;                                                                                    \
    }                                                                                              \
    break
// pc must be loaded before sp moves, because POP reads at the current sp.
#define RET_                                                                                       \
    do {                                                                                           \
        pc = POP;                                                                                  \
        sp = U16(sp + 2);                                                                          \
    } while (0)
// The return instruction is one byte long, so the path not taken moves pc by 1, unlike the 3 of
// JCC and CCC.
#define RCC(cond)                                                                                  \
    if (cond) {                                                                                    \
        RET_;                                                                                      \
        t += 12;                                                                                   \
    } else {                                                                                       \
        pc = U16(pc + 1);                                                                          \
        t += 6;                                                                                    \
    }                                                                                              \
    break
// Register code r of an opcode: B C D E H L M A.
#define MOV_ROW(base, dst)                                                                         \
    case base + 0:                                                                                 \
        (dst) = b;                                                                                 \
        ONE(4);                                                                                    \
    case base + 1:                                                                                 \
        (dst) = c;                                                                                 \
        ONE(4);                                                                                    \
    case base + 2:                                                                                 \
        (dst) = d;                                                                                 \
        ONE(4);                                                                                    \
    case base + 3:                                                                                 \
        (dst) = e;                                                                                 \
        ONE(4);                                                                                    \
    case base + 4:                                                                                 \
        (dst) = h;                                                                                 \
        ONE(4);                                                                                    \
    case base + 5:                                                                                 \
        (dst) = l;                                                                                 \
        ONE(4);                                                                                    \
    case base + 6:                                                                                 \
        (dst) = mem[HL];                                                                           \
        ONE(7);                                                                                    \
    case base + 7:                                                                                 \
        (dst) = a;                                                                                 \
        ONE(4)
// OP is the name of a macro that takes one operand, which is why the two-argument ADD and SUB get
// one-argument wrappers below. The operand from memory costs 7 T-states, a register 4.
#define ALU_ROW(base, OP)                                                                          \
    case base + 0:                                                                                 \
        OP(b);                                                                                     \
        ONE(4);                                                                                    \
    case base + 1:                                                                                 \
        OP(c);                                                                                     \
        ONE(4);                                                                                    \
    case base + 2:                                                                                 \
        OP(d);                                                                                     \
        ONE(4);                                                                                    \
    case base + 3:                                                                                 \
        OP(e);                                                                                     \
        ONE(4);                                                                                    \
    case base + 4:                                                                                 \
        OP(h);                                                                                     \
        ONE(4);                                                                                    \
    case base + 5:                                                                                 \
        OP(l);                                                                                     \
        ONE(4);                                                                                    \
    case base + 6:                                                                                 \
        OP(mem[HL]);                                                                               \
        ONE(7);                                                                                    \
    case base + 7:                                                                                 \
        OP(a);                                                                                     \
        ONE(4)
#define ADD1(v) ADD(v, false)
// fcy is passed by name and read inside ADD before ADD assigns it, so the carry used is the one
// from the previous instruction. SBB1 relies on the same order in SUB.
#define ADC1(v) ADD(v, fcy)
#define SUB1(v) SUB(v, false)
#define SBB1(v) SUB(v, fcy)
#define ANA1(v) LOGIC(a&(v))
#define XRA1(v) LOGIC(a ^ (v))
#define ORA1(v) LOGIC(a | (v))
// Neither fcy nor fac changes here or in DCR, so a loop can count with them between the steps of a
// longer addition without losing its carry. 0xFF wraps to 0 and sets fz. ONE is included, so a
// case consists of the macro alone.
#define INR(r)                                                                                     \
    (r) = U8((r) + 1);                                                                             \
    SZP(r);                                                                                        \
    ONE(4)
#define DCR(r)                                                                                     \
    (r) = U8((r)-1);                                                                               \
    SZP(r);                                                                                        \
    ONE(4)

    // clang-format off
    for (std::int64_t n = 0; n < steps; ++n) {
        // The opcode is fetched anew from memory at each step. A step is one pass through this
        // switch, whether or not the opcode is implemented.
        switch (mem[pc]) {
        case 0x00: ONE(4);
        case 0x01: c = mem[U16(pc + 1)]; b = mem[U16(pc + 2)]; THREE(10);
        case 0x02: mem[U16(b << 8 | c)] = a; ONE(7);
        // The pair is joined, changed as one 16-bit number and split again, so the carry between
        // the bytes is kept: 0x00FF becomes 0x0100. No flag changes, in this or the other pair
        // increments and decrements.
        case 0x03: { const std::uint16_t v = U16((b << 8 | c) + 1); b = U8(v >> 8); c = U8(v); ONE(6); }
        case 0x04: INR(b);
        case 0x05: DCR(b);
        case 0x06: b = D8; TWO(7);
        // fcy must take the top bit before a is shifted. a = 0x85 sets fcy and becomes 0x0B, the
        // top bit having come round to bit 0.
        case 0x07: fcy = a >> 7; a = U8(a << 1 | a >> 7); ONE(4);
        // The sum of two 16-bit values fits easily in an int, so overflow shows as s above 0xFFFF:
        // 0x9000 + 0x8000 = 0x11000 leaves 0x1000 in h and l and sets fcy. The other flags stay as
        // they are.
        case 0x09: { const int s = HL + (b << 8 | c); fcy = s > 0xFFFF; h = U8(s >> 8); l = U8(s); ONE(10); }
        case 0x0A: a = mem[U16(b << 8 | c)]; ONE(7);
        case 0x0B: { const std::uint16_t v = U16((b << 8 | c) - 1); b = U8(v >> 8); c = U8(v); ONE(6); }
        case 0x0C: INR(c);
        case 0x0D: DCR(c);
        case 0x0E: c = D8; TWO(7);
        // The mirror image of 0x07: a = 0x85 sets fcy from bit 0 and becomes 0xC2.
        case 0x0F: fcy = a & 1; a = U8(a >> 1 | a << 7); ONE(4);
        case 0x11: e = mem[U16(pc + 1)]; d = mem[U16(pc + 2)]; THREE(10);
        case 0x12: mem[U16(d << 8 | e)] = a; ONE(7);
        case 0x13: { const std::uint16_t v = U16((d << 8 | e) + 1); d = U8(v >> 8); e = U8(v); ONE(6); }
        case 0x14: INR(d);
        case 0x15: DCR(d);
        case 0x16: d = D8; TWO(7);
        // A rotation through nine bits: the old carry enters at bit 0 while bit 7 becomes the new
        // one, so the old one has to be saved first. a = 0x85 without carry becomes 0x0A with
        // carry.
        case 0x17: { const bool cin = fcy; fcy = a >> 7; a = U8(a << 1 | (cin ? 1 : 0)); ONE(4); }
        case 0x19: { const int s = HL + (d << 8 | e); fcy = s > 0xFFFF; h = U8(s >> 8); l = U8(s); ONE(10); }
        case 0x1A: a = mem[U16(d << 8 | e)]; ONE(7);
        case 0x1B: { const std::uint16_t v = U16((d << 8 | e) - 1); d = U8(v >> 8); e = U8(v); ONE(6); }
        case 0x1C: INR(e);
        case 0x1D: DCR(e);
        case 0x1E: e = D8; TWO(7);
        case 0x1F: { const bool cin = fcy; fcy = a & 1; a = U8(a >> 1 | (cin ? 0x80 : 0)); ONE(4); }
        case 0x21: l = mem[U16(pc + 1)]; h = mem[U16(pc + 2)]; THREE(10);
        // The address is fetched once, before the stores, because they could overwrite the operand
        // bytes it comes from.
        case 0x22: { const std::uint16_t at = D16; mem[at] = l; mem[U16(at + 1)] = h; THREE(16); }
        case 0x23: { const std::uint16_t v = U16(HL + 1); h = U8(v >> 8); l = U8(v); ONE(6); }
        case 0x24: INR(h);
        case 0x25: DCR(h);
        case 0x26: h = D8; TWO(7);
        case 0x27: {
            // Decimal correction of a after an addition. The low digit gets 6 if it is above 9 or
            // fac is set: a = 0x3C becomes 0x42.
            const int low = a + ((a & 15) > 9 || fac ? 6 : 0);
            // The test uses a before the low correction. When it fails, a is at most 0x99 and low
            // at most 0x9F, so nothing is lost in the byte cast below.
            if (a > 0x99 || fcy) {
                // The 256 carries an existing fcy through the sum, so that the comparison sets it
                // again. a = 0x9B without flags gives low = 0xA1 and r = 0x101: a becomes 0x01 and
                // fcy is set.
                const int r = (fcy ? 256 : 0) + low + 0x60;
                fcy = r > 255;
                a = U8(r);
                SZP(a);
            } else {
                a = U8(low);
            }
            ONE(4);
        }
        case 0x29: { const int s = HL + HL; fcy = s > 0xFFFF; h = U8(s >> 8); l = U8(s); ONE(10); }
        case 0x2A: { const std::uint16_t at = D16; l = mem[at]; h = mem[U16(at + 1)]; THREE(16); }
        case 0x2B: { const std::uint16_t v = U16(HL - 1); h = U8(v >> 8); l = U8(v); ONE(6); }
        case 0x2C: INR(l);
        case 0x2D: DCR(l);
        case 0x2E: l = D8; TWO(7);
        case 0x2F: a = U8(~a); ONE(4);
        case 0x31: sp = D16; THREE(10);
        case 0x32: mem[D16] = a; THREE(13);
        case 0x33: sp = U16(sp + 1); ONE(6);
        // r refers to the memory cell, so the flags are taken from the stored byte, already
        // wrapped to 8 bits.
        case 0x34: { std::uint8_t& r = mem[HL]; r = U8(r + 1); SZP(r); ONE(10); }
        case 0x35: { std::uint8_t& r = mem[HL]; r = U8(r - 1); SZP(r); ONE(10); }
        case 0x36: mem[HL] = D8; TWO(10);
        case 0x37: fcy = true; ONE(4);
        case 0x39: { const int s = HL + sp; fcy = s > 0xFFFF; h = U8(s >> 8); l = U8(s); ONE(10); }
        case 0x3A: a = mem[D16]; THREE(13);
        case 0x3B: sp = U16(sp - 1); ONE(6);
        case 0x3C: INR(a);
        case 0x3D: DCR(a);
        case 0x3E: a = D8; TWO(7);
        case 0x3F: fcy = !fcy; ONE(4);

        MOV_ROW(0x40, b);
        MOV_ROW(0x48, c);
        MOV_ROW(0x50, d);
        MOV_ROW(0x58, e);
        MOV_ROW(0x60, h);
        MOV_ROW(0x68, l);
        // This row is written out because the destination is memory, at 7 T-states, and because
        // 0x76, where a move from memory to memory would fall, is the halt.
        case 0x70: mem[HL] = b; ONE(7);
        case 0x71: mem[HL] = c; ONE(7);
        case 0x72: mem[HL] = d; ONE(7);
        case 0x73: mem[HL] = e; ONE(7);
        case 0x74: mem[HL] = h; ONE(7);
        case 0x75: mem[HL] = l; ONE(7);
        // pc stays on the opcode, so each remaining step runs it again and adds 5 more: three
        // steps left on a halt add 15 T-states.
        case 0x76: halted = true; t += 5; break;
        case 0x77: mem[HL] = a; ONE(7);
        MOV_ROW(0x78, a);

        ALU_ROW(0x80, ADD1);
        ALU_ROW(0x88, ADC1);
        ALU_ROW(0x90, SUB1);
        ALU_ROW(0x98, SBB1);
        ALU_ROW(0xA0, ANA1);
        ALU_ROW(0xA8, XRA1);
        ALU_ROW(0xB0, ORA1);
        ALU_ROW(0xB8, CMP);

        case 0xC0: RCC(!fz);
        // The word is read into v first, since sp must still point at it. Only then do the
        // registers and sp change.
        case 0xC1: { const std::uint16_t v = POP; b = U8(v >> 8); c = U8(v); sp = U16(sp + 2); ONE(10); }
        case 0xC2: JCC(!fz);
        case 0xC3: pc = D16; t += 10; break;
        case 0xC4: CCC(!fz);
        case 0xC5: PUSH(U16(b << 8 | c)); ONE(12);
        case 0xC6: ADD(D8, false); TWO(7);
        case 0xC8: RCC(fz);
        case 0xC9: RET_; t += 10; break;
        case 0xCA: JCC(fz);
        case 0xCC: CCC(fz);
        case 0xCD: CALL_; t += 18; break;
        case 0xCE: ADD(D8, fcy); TWO(7);
        case 0xD0: RCC(!fcy);
        case 0xD1: { const std::uint16_t v = POP; d = U8(v >> 8); e = U8(v); sp = U16(sp + 2); ONE(10); }
        case 0xD2: JCC(!fcy);
        case 0xD3: ports[D8] = a; TWO(10);
        case 0xD4: CCC(!fcy);
        case 0xD5: PUSH(U16(d << 8 | e)); ONE(12);
        case 0xD6: SUB(D8, false); TWO(7);
        case 0xD8: RCC(fcy);
        case 0xDA: JCC(fcy);
        case 0xDB: a = ports[D8]; TWO(10);
        case 0xDC: CCC(fcy);
        case 0xDE: SUB(D8, fcy); TWO(7);
        case 0xE0: RCC(!fp);
        case 0xE1: { const std::uint16_t v = POP; h = U8(v >> 8); l = U8(v); sp = U16(sp + 2); ONE(10); }
        case 0xE2: JCC(!fp);
        // Exchanges the pair with the top word of the stack. sp stays where it is, so nothing is
        // pushed or popped.
        case 0xE3: std::swap(l, mem[sp]); std::swap(h, mem[U16(sp + 1)]); ONE(16);
        case 0xE4: CCC(!fp);
        case 0xE5: PUSH(HL); ONE(12);
        case 0xE6: LOGIC(a & D8); TWO(7);
        case 0xE8: RCC(fp);
        // The new pc is the target itself; ONE would add 1 to it.
        case 0xE9: pc = HL; t += 6; break;
        case 0xEA: JCC(fp);
        case 0xEB: std::swap(d, h); std::swap(e, l); ONE(4);
        case 0xEC: CCC(fp);
        case 0xEE: LOGIC(a ^ D8); TWO(7);
        case 0xF0: RCC(!fs);
        case 0xF1: {
            const std::uint16_t v = POP;
            a = U8(v >> 8);
            // The same bits as in FLAGS, taken from the low byte of the word. Bits 5, 3 and 1 have
            // no variable and are dropped, so they read as zero when pushed again.
            fs = v & 0x80; fz = v & 0x40; fac = v & 0x10; fp = v & 0x04; fcy = v & 0x01;
            sp = U16(sp + 2);
            ONE(10);
        }
        case 0xF2: JCC(!fs);
        case 0xF4: CCC(!fs);
        case 0xF5: PUSH(U16(a << 8 | FLAGS)); ONE(12);
        case 0xF6: LOGIC(a | D8); TWO(7);
        case 0xF8: RCC(fs);
        case 0xF9: sp = HL; ONE(6);
        case 0xFA: JCC(fs);
        case 0xFC: CCC(fs);
        case 0xFE: CMP(D8); TWO(7);
        // pc and t stay too, so the remaining steps all meet the same byte again unless the loop
        // ends.
        default: break; // not implemented: nothing changes
        }
    }
    // clang-format on

    m.A = a;
    m.B = b;
    m.C = c;
    m.D = d;
    m.E = e;
    m.H = h;
    m.L = l;
    m.S = fs;
    m.Z = fz;
    m.AC = fac;
    m.P = fp;
    m.CY = fcy;
    m.SP = sp;
    m.PC = pc;
    m.TStates = t;
    m.Halted = halted;
}

#undef DCR
#undef INR
#undef ORA1
#undef XRA1
#undef ANA1
#undef SBB1
#undef SUB1
#undef ADC1
#undef ADD1
#undef ALU_ROW
#undef MOV_ROW
#undef RCC
#undef RET_
#undef CCC
#undef CALL_
#undef JCC
#undef FLAGS
#undef POP
#undef PUSH
#undef THREE
#undef TWO
#undef ONE
#undef LOGIC
#undef CMP
#undef SUB
#undef ADD
#undef SZP
#undef D16
#undef D8
#undef HL
#undef U16
#undef U8

} // namespace pelmora::bench

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThreadedReference.h"

#include <array>
#include <utility>

// The fastest plain form of an interpreter we know, written apart from the
// simulator's executor and from ReferenceInterpreter.cpp: threaded code (each
// handler ends with its own jump through a table of label addresses), every
// register, the flag byte, PC, SP and the T-state count in local variables,
// and S, Z and P of every value looked up in one precomputed table. It
// shares no code with the executor, so that the benchmark measures the
// executor's structure against it and can check that both agree.

namespace pelmora::bench {
namespace {

// S Z 0 AC 0 P 0 CY: S, Z and P of each byte.
constexpr std::array<std::uint8_t, 256> BuildSzp() {
    // Starts at zero, and the bits for AC and CY stay zero in each entry, so that a handler can OR
    // them in without clearing anything first.
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        int ones = 0;
        for (int bit = 0; bit < 8; ++bit)
            ones += (v >> bit) & 1;
        // The result is the ready flag byte for v: 0x00 gives 0x44 (zero, even parity), 0x80 gives
        // 0x80 (sign, one bit set) and 0xFF gives 0x84 (sign, eight bits set).
        table[v] = static_cast<std::uint8_t>((v & 0x80) | (v == 0 ? 0x40 : 0) |
                                             (ones % 2 == 0 ? 0x04 : 0));
    }
    return table;
}
// Filled at compile time. The index must be an unsigned byte, so computed values are cut with U8
// before the lookup.
constexpr std::array<std::uint8_t, 256> SZP = BuildSzp();

} // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic" // labels as values

// Each handler does its work, moves pc, adds its T-states and ends in NEXT, which jumps straight
// to the next handler. There is no central loop, and control reaches the write-back at done only
// through NEXT. Memory and ports change in place, the rest of m only at the end.
void ThreadedReferenceRun(MachineState& m, std::int64_t steps) {
    // NEXT counts an instruction after it has run, so the first one runs unconditionally. Without
    // this test a count of 0 would become -1 and miss the comparison with zero.
    if (steps <= 0)
        return;
    std::uint8_t a = m.A, b = m.B, c = m.C, d = m.D, e = m.E, h = m.H, l = m.L;
    // All flags live in this one byte: 0x80, 0x40, 0x10, 0x04 and 0x01 are S, Z, AC, P and CY. The
    // masks below depend on GetFlags delivering that layout.
    std::uint8_t f = m.GetFlags();
    std::uint16_t sp = m.SP, pc = m.PC;
    std::int64_t t = m.TStates;
    bool halted = m.Halted;
    // Addresses cover the full 16 bits and port numbers a full byte, so the arrays behind these
    // pointers must hold 65536 and 256 bytes.
    std::uint8_t* const mem = m.Memory.data();
    std::uint8_t* const ports = m.Ports.data();
    std::int64_t left = steps;

#define U8(x) static_cast<std::uint8_t>(x)
#define U16(x) static_cast<std::uint16_t>(x)
#define HL U16(h << 8 | l)
#define D8 mem[U16(pc + 1)]
// Both operand macros count from pc, so a handler has to use them before it moves pc. The
// addresses wrap from 0xFFFF to 0.
#define D16 U16(mem[U16(pc + 2)] << 8 | mem[U16(pc + 1)])
// Two statements without braces, so it must stand at the top level of a handler and not under an
// if. Every handler gets its own copy of the indirect jump, which lets the processor predict it
// from what usually follows that opcode. The opcode is read from memory each time, so code changed
// by a store is seen.
#define NEXT                                                                                       \
    if (--left == 0)                                                                               \
        goto done;                                                                                 \
    goto* labels[mem[pc]]
// Classic rules: only the additions compute AC, from a low-digit sum of 10.
#define ADD(v, cin)                                                                                \
    do {                                                                                           \
        const int operand = (v), carry = (cin) ? 1 : 0;                                            \
        const int result = a + operand + carry;                                                    \
        const int half = (a & 15) + (operand & 15) + carry >= 10 ? 0x10 : 0;                       \
        a = U8(result);                                                                            \
        f = U8(SZP[a] | half | (result >> 8));                                                     \
    } while (0)
// The mask 0x10 carries the old AC over; the rest of f is rebuilt. The subtrahend can reach 256
// (0xFF plus a borrow), so it needs an int. a = 0x10 minus 0x20 leaves 0xF0 with SZP 0x84 and a
// borrow of 1, so f is 0x85 plus the old AC.
#define SUB(v, bin)                                                                                \
    do {                                                                                           \
        const int subtrahend = (v) + ((bin) ? 1 : 0);                                              \
        const int borrow = a < subtrahend ? 1 : 0;                                                 \
        a = U8(a - subtrahend);                                                                    \
        f = U8((f & 0x10) | SZP[a] | borrow);                                                      \
    } while (0)
// a is only read, so the borrow can be tested after the lookup. Equal values look up entry 0 and
// give 0x44; AC is kept as in SUB.
#define CMP(v)                                                                                     \
    do {                                                                                           \
        const int operand = (v);                                                                   \
        f = U8((f & 0x10) | SZP[U8(a - operand)] | (a < operand ? 1 : 0));                         \
    } while (0)
// CY is cleared simply because the mask keeps nothing but AC and the table has no CY bit.
#define LOGIC(expr)                                                                                \
    do {                                                                                           \
        a = U8(expr);                                                                              \
        f = U8((f & 0x10) | SZP[a]);                                                               \
    } while (0)
// back needs the old pc, and so does D16 in the last line. With pc = 0x2000 and sp = 0x3000 the
// bytes 0x20 and 0x03 go to 0x2FFF and 0x2FFE. The target is read after these stores, in the same
// order as in ReferenceRun, which matters when the stack overlaps the instruction.
#define CALL_                                                                                      \
    do {                                                                                           \
        const std::uint16_t back = U16(pc + 3);                                                    \
        mem[U16(sp - 1)] = U8(back >> 8);                                                          \
        mem[U16(sp - 2)] = U8(back);                                                               \
        sp = U16(sp - 2);                                                                          \
        pc = D16;                                                                                  \
    } while (0)
// Reads both bytes at the old sp before moving it, low byte first. pc becomes the saved address
// itself, so a handler adds no length after it.
#define RET_                                                                                       \
    do {                                                                                           \
        pc = U16(mem[U16(sp + 1)] << 8 | mem[sp]);                                                 \
        sp = U16(sp + 2);                                                                          \
    } while (0)

    // The position in the table is the opcode, so the order must not change. All 256 entries are
    // filled, also for opcodes that do nothing, which is why a byte from memory can index it
    // without a range check. Label addresses hold only inside this function, so the table has to
    // live here.
    static void* const labels[256] = {
        &&Op00, &&Op01, &&Op02, &&Op03, &&Op04, &&Op05, &&Op06, &&Op07, &&Op08, &&Op09, &&Op0A,
        &&Op0B, &&Op0C, &&Op0D, &&Op0E, &&Op0F, &&Op10, &&Op11, &&Op12, &&Op13, &&Op14, &&Op15,
        &&Op16, &&Op17, &&Op18, &&Op19, &&Op1A, &&Op1B, &&Op1C, &&Op1D, &&Op1E, &&Op1F, &&Op20,
        &&Op21, &&Op22, &&Op23, &&Op24, &&Op25, &&Op26, &&Op27, &&Op28, &&Op29, &&Op2A, &&Op2B,
        &&Op2C, &&Op2D, &&Op2E, &&Op2F, &&Op30, &&Op31, &&Op32, &&Op33, &&Op34, &&Op35, &&Op36,
        &&Op37, &&Op38, &&Op39, &&Op3A, &&Op3B, &&Op3C, &&Op3D, &&Op3E, &&Op3F, &&Op40, &&Op41,
        &&Op42, &&Op43, &&Op44, &&Op45, &&Op46, &&Op47, &&Op48, &&Op49, &&Op4A, &&Op4B, &&Op4C,
        &&Op4D, &&Op4E, &&Op4F, &&Op50, &&Op51, &&Op52, &&Op53, &&Op54, &&Op55, &&Op56, &&Op57,
        &&Op58, &&Op59, &&Op5A, &&Op5B, &&Op5C, &&Op5D, &&Op5E, &&Op5F, &&Op60, &&Op61, &&Op62,
        &&Op63, &&Op64, &&Op65, &&Op66, &&Op67, &&Op68, &&Op69, &&Op6A, &&Op6B, &&Op6C, &&Op6D,
        &&Op6E, &&Op6F, &&Op70, &&Op71, &&Op72, &&Op73, &&Op74, &&Op75, &&Op76, &&Op77, &&Op78,
        &&Op79, &&Op7A, &&Op7B, &&Op7C, &&Op7D, &&Op7E, &&Op7F, &&Op80, &&Op81, &&Op82, &&Op83,
        &&Op84, &&Op85, &&Op86, &&Op87, &&Op88, &&Op89, &&Op8A, &&Op8B, &&Op8C, &&Op8D, &&Op8E,
        &&Op8F, &&Op90, &&Op91, &&Op92, &&Op93, &&Op94, &&Op95, &&Op96, &&Op97, &&Op98, &&Op99,
        &&Op9A, &&Op9B, &&Op9C, &&Op9D, &&Op9E, &&Op9F, &&OpA0, &&OpA1, &&OpA2, &&OpA3, &&OpA4,
        &&OpA5, &&OpA6, &&OpA7, &&OpA8, &&OpA9, &&OpAA, &&OpAB, &&OpAC, &&OpAD, &&OpAE, &&OpAF,
        &&OpB0, &&OpB1, &&OpB2, &&OpB3, &&OpB4, &&OpB5, &&OpB6, &&OpB7, &&OpB8, &&OpB9, &&OpBA,
        &&OpBB, &&OpBC, &&OpBD, &&OpBE, &&OpBF, &&OpC0, &&OpC1, &&OpC2, &&OpC3, &&OpC4, &&OpC5,
        &&OpC6, &&OpC7, &&OpC8, &&OpC9, &&OpCA, &&OpCB, &&OpCC, &&OpCD, &&OpCE, &&OpCF, &&OpD0,
        &&OpD1, &&OpD2, &&OpD3, &&OpD4, &&OpD5, &&OpD6, &&OpD7, &&OpD8, &&OpD9, &&OpDA, &&OpDB,
        &&OpDC, &&OpDD, &&OpDE, &&OpDF, &&OpE0, &&OpE1, &&OpE2, &&OpE3, &&OpE4, &&OpE5, &&OpE6,
        &&OpE7, &&OpE8, &&OpE9, &&OpEA, &&OpEB, &&OpEC, &&OpED, &&OpEE, &&OpEF, &&OpF0, &&OpF1,
        &&OpF2, &&OpF3, &&OpF4, &&OpF5, &&OpF6, &&OpF7, &&OpF8, &&OpF9, &&OpFA, &&OpFB, &&OpFC,
        &&OpFD, &&OpFE, &&OpFF,
    };

    // clang-format off
    goto* labels[mem[pc]];
Op00:
     pc = U16(pc + 1); t += 4; NEXT;
// The operand is read as one word and split, low byte to c. Op11 and Op21 do the same for the
// other pairs.
Op01:
    { const std::uint16_t operand = D16; b = U8(operand >> 8); c = U8(operand); } pc = U16(pc + 3); t += 10; NEXT;
Op02:
    mem[U16(b << 8 | c)] = a; pc = U16(pc + 1); t += 7; NEXT;
// The inner U16 joins the pair and the outer one wraps 0xFFFF + 1 to 0. f is not touched by any of
// the 16-bit increments and decrements.
Op03:
    { const std::uint16_t operand = U16(U16(b << 8 | c) + 1); b = U8(operand >> 8); c = U8(operand); } pc = U16(pc + 1); t += 6; NEXT;
Op04:
    // The mask 0x11 keeps both AC and CY, unlike the 0x10 of the subtractions, so counting does
    // not disturb a carry. b = 0xFF wraps to 0 and adds 0x44 to what was kept.
    b = U8(b + 1); f = U8((f & 0x11) | SZP[b]); pc = U16(pc + 1); t += 4; NEXT;
Op05:
    b = U8(b - 1); f = U8((f & 0x11) | SZP[b]); pc = U16(pc + 1); t += 4; NEXT;
Op06:
    b = D8; pc = U16(pc + 2); t += 7; NEXT;
Op07:
    // f takes bit 7 of a before a changes. Only CY is replaced; 0xFE keeps the rest. a = 0x85
    // becomes 0x0B with CY set.
    f = U8((f & 0xFE) | a >> 7); a = U8(a << 1 | a >> 7); pc = U16(pc + 1); t += 4; NEXT;
// NEXT still counts the step, and that alone ends the run here: pc does not move, so the same
// opcode comes up until left is 0. The other handlers that consist of NEXT behave alike.
Op08:
    NEXT; // not implemented: nothing changes
// In the four handlers of this kind subtrahend holds a sum. Two 16-bit values give at most
// 0x1FFFE, so bit 16 is the carry and shifting by 16 gives 0 or 1, ready for f. 0x9000 + 0x8000 =
// 0x11000 sets CY and leaves 0x1000.
Op09:
    { const int subtrahend = HL + U16(b << 8 | c); f = U8((f & 0xFE) | (subtrahend >> 16)); h = U8(subtrahend >> 8); l = U8(subtrahend); } pc = U16(pc + 1); t += 10; NEXT;
Op0A:
    a = mem[U16(b << 8 | c)]; pc = U16(pc + 1); t += 7; NEXT;
Op0B:
    { const std::uint16_t operand = U16(U16(b << 8 | c) - 1); b = U8(operand >> 8); c = U8(operand); } pc = U16(pc + 1); t += 6; NEXT;
Op0C:
    c = U8(c + 1); f = U8((f & 0x11) | SZP[c]); pc = U16(pc + 1); t += 4; NEXT;
Op0D:
    c = U8(c - 1); f = U8((f & 0x11) | SZP[c]); pc = U16(pc + 1); t += 4; NEXT;
Op0E:
    c = D8; pc = U16(pc + 2); t += 7; NEXT;
Op0F:
    // Bit 0 goes both to CY and round to bit 7: a = 0x85 becomes 0xC2 with CY set.
    f = U8((f & 0xFE) | (a & 1)); a = U8(a >> 1 | a << 7); pc = U16(pc + 1); t += 4; NEXT;
Op10:
    NEXT; // not implemented: nothing changes
Op11:
    { const std::uint16_t operand = D16; d = U8(operand >> 8); e = U8(operand); } pc = U16(pc + 3); t += 10; NEXT;
Op12:
    mem[U16(d << 8 | e)] = a; pc = U16(pc + 1); t += 7; NEXT;
Op13:
    { const std::uint16_t operand = U16(U16(d << 8 | e) + 1); d = U8(operand >> 8); e = U8(operand); } pc = U16(pc + 1); t += 6; NEXT;
Op14:
    d = U8(d + 1); f = U8((f & 0x11) | SZP[d]); pc = U16(pc + 1); t += 4; NEXT;
Op15:
    d = U8(d - 1); f = U8((f & 0x11) | SZP[d]); pc = U16(pc + 1); t += 4; NEXT;
Op16:
    d = D8; pc = U16(pc + 2); t += 7; NEXT;
// The old CY has to be saved before f is rewritten, since it becomes the new bit 0 of a. With CY
// clear, a = 0x85 becomes 0x0A and CY is set.
Op17:
    { const int carry = f & 1; f = U8((f & 0xFE) | a >> 7); a = U8(a << 1 | carry); } pc = U16(pc + 1); t += 4; NEXT;
Op18:
    NEXT; // not implemented: nothing changes
Op19:
    { const int subtrahend = HL + U16(d << 8 | e); f = U8((f & 0xFE) | (subtrahend >> 16)); h = U8(subtrahend >> 8); l = U8(subtrahend); } pc = U16(pc + 1); t += 10; NEXT;
Op1A:
    a = mem[U16(d << 8 | e)]; pc = U16(pc + 1); t += 7; NEXT;
Op1B:
    { const std::uint16_t operand = U16(U16(d << 8 | e) - 1); d = U8(operand >> 8); e = U8(operand); } pc = U16(pc + 1); t += 6; NEXT;
Op1C:
    e = U8(e + 1); f = U8((f & 0x11) | SZP[e]); pc = U16(pc + 1); t += 4; NEXT;
Op1D:
    e = U8(e - 1); f = U8((f & 0x11) | SZP[e]); pc = U16(pc + 1); t += 4; NEXT;
Op1E:
    e = D8; pc = U16(pc + 2); t += 7; NEXT;
// The same through the other end: the saved CY enters at bit 7. a = 0x02 with CY set becomes 0x81
// and CY is cleared.
Op1F:
    { const int carry = f & 1; f = U8((f & 0xFE) | (a & 1)); a = U8(a >> 1 | carry << 7); } pc = U16(pc + 1); t += 4; NEXT;
Op20:
    NEXT; // not implemented: nothing changes
Op21:
    { const std::uint16_t operand = D16; h = U8(operand >> 8); l = U8(operand); } pc = U16(pc + 3); t += 10; NEXT;
// at is fixed before the first store, which could hit the operand bytes themselves. The second
// address wraps, so at = 0xFFFF puts h at 0.
Op22:
    { const std::uint16_t at = D16; mem[at] = l; mem[U16(at + 1)] = h; } pc = U16(pc + 3); t += 16; NEXT;
Op23:
    { const std::uint16_t operand = U16(U16(h << 8 | l) + 1); h = U8(operand >> 8); l = U8(operand); } pc = U16(pc + 1); t += 6; NEXT;
Op24:
    h = U8(h + 1); f = U8((f & 0x11) | SZP[h]); pc = U16(pc + 1); t += 4; NEXT;
Op25:
    h = U8(h - 1); f = U8((f & 0x11) | SZP[h]); pc = U16(pc + 1); t += 4; NEXT;
Op26:
    h = D8; pc = U16(pc + 2); t += 7; NEXT;
Op27:
    {
        // The low digit is corrected when it is above 9 or AC is set. a = 0x3C gives low = 0x42.
        // low is kept as an int because from a = 0xFA upwards it passes 255.
        const int low = a + ((a & 15) > 9 || (f & 0x10) ? 6 : 0);
        // Decided on the uncorrected a. If neither condition holds, low is at most 0x9F and fits
        // the byte.
        if (a > 0x99 || (f & 1)) {
            // An old CY enters as 256 and so comes out set again. a = 0x9B with clear flags gives
            // low = 0xA1 and result = 0x101, hence a = 0x01 and CY.
            const int result = (f & 1 ? 256 : 0) + low + 0x60;
            a = U8(result);
            // A comparison rather than a shift, since result can pass 0x1FF: a = 0xFF with CY
            // gives 0x100 + 0x105 + 0x60 = 0x265, and shifting by 8 would put a 2 into f.
            f = U8((f & 0x10) | SZP[a] | (result > 255 ? 1 : 0));
        } else {
            a = U8(low);
        }
    } pc = U16(pc + 1); t += 4; NEXT;
Op28:
    NEXT; // not implemented: nothing changes
Op29:
    { const int subtrahend = HL + U16(h << 8 | l); f = U8((f & 0xFE) | (subtrahend >> 16)); h = U8(subtrahend >> 8); l = U8(subtrahend); } pc = U16(pc + 1); t += 10; NEXT;
Op2A:
    { const std::uint16_t at = D16; l = mem[at]; h = mem[U16(at + 1)]; } pc = U16(pc + 3); t += 16; NEXT;
Op2B:
    { const std::uint16_t operand = U16(U16(h << 8 | l) - 1); h = U8(operand >> 8); l = U8(operand); } pc = U16(pc + 1); t += 6; NEXT;
Op2C:
    l = U8(l + 1); f = U8((f & 0x11) | SZP[l]); pc = U16(pc + 1); t += 4; NEXT;
Op2D:
    l = U8(l - 1); f = U8((f & 0x11) | SZP[l]); pc = U16(pc + 1); t += 4; NEXT;
Op2E:
    l = D8; pc = U16(pc + 2); t += 7; NEXT;
Op2F:
    a = U8(~a); pc = U16(pc + 1); t += 4; NEXT;
Op30:
    NEXT; // not implemented: nothing changes
Op31:
    sp = D16; pc = U16(pc + 3); t += 10; NEXT;
Op32:
    mem[D16] = a; pc = U16(pc + 3); t += 13; NEXT;
Op33:
    sp = U16(sp + 1); pc = U16(pc + 1); t += 6; NEXT;
// cell is a reference, so SZP is indexed with the byte as stored, after the wrap. AC and CY are
// kept as for a register.
Op34:
    { std::uint8_t& cell = mem[HL]; cell = U8(cell + 1); f = U8((f & 0x11) | SZP[cell]); } pc = U16(pc + 1); t += 10; NEXT;
Op35:
    { std::uint8_t& cell = mem[HL]; cell = U8(cell - 1); f = U8((f & 0x11) | SZP[cell]); } pc = U16(pc + 1); t += 10; NEXT;
Op36:
    mem[HL] = D8; pc = U16(pc + 2); t += 10; NEXT;
Op37:
    f = U8(f | 1); pc = U16(pc + 1); t += 4; NEXT;
Op38:
    NEXT; // not implemented: nothing changes
Op39:
    { const int subtrahend = HL + sp; f = U8((f & 0xFE) | (subtrahend >> 16)); h = U8(subtrahend >> 8); l = U8(subtrahend); } pc = U16(pc + 1); t += 10; NEXT;
Op3A:
    a = mem[D16]; pc = U16(pc + 3); t += 13; NEXT;
Op3B:
    sp = U16(sp - 1); pc = U16(pc + 1); t += 6; NEXT;
Op3C:
    a = U8(a + 1); f = U8((f & 0x11) | SZP[a]); pc = U16(pc + 1); t += 4; NEXT;
Op3D:
    a = U8(a - 1); f = U8((f & 0x11) | SZP[a]); pc = U16(pc + 1); t += 4; NEXT;
Op3E:
    a = D8; pc = U16(pc + 2); t += 7; NEXT;
Op3F:
    f = U8(f ^ 1); pc = U16(pc + 1); t += 4; NEXT;
// A move of a register to itself has no effect but pc and the time, so this and its six likes
// leave out the assignment.
Op40:
     pc = U16(pc + 1); t += 4; NEXT;
Op41:
    b = c; pc = U16(pc + 1); t += 4; NEXT;
Op42:
    b = d; pc = U16(pc + 1); t += 4; NEXT;
Op43:
    b = e; pc = U16(pc + 1); t += 4; NEXT;
Op44:
    b = h; pc = U16(pc + 1); t += 4; NEXT;
Op45:
    b = l; pc = U16(pc + 1); t += 4; NEXT;
Op46:
    b = mem[HL]; pc = U16(pc + 1); t += 7; NEXT;
Op47:
    b = a; pc = U16(pc + 1); t += 4; NEXT;
Op48:
    c = b; pc = U16(pc + 1); t += 4; NEXT;
Op49:
     pc = U16(pc + 1); t += 4; NEXT;
Op4A:
    c = d; pc = U16(pc + 1); t += 4; NEXT;
Op4B:
    c = e; pc = U16(pc + 1); t += 4; NEXT;
Op4C:
    c = h; pc = U16(pc + 1); t += 4; NEXT;
Op4D:
    c = l; pc = U16(pc + 1); t += 4; NEXT;
Op4E:
    c = mem[HL]; pc = U16(pc + 1); t += 7; NEXT;
Op4F:
    c = a; pc = U16(pc + 1); t += 4; NEXT;
Op50:
    d = b; pc = U16(pc + 1); t += 4; NEXT;
Op51:
    d = c; pc = U16(pc + 1); t += 4; NEXT;
Op52:
     pc = U16(pc + 1); t += 4; NEXT;
Op53:
    d = e; pc = U16(pc + 1); t += 4; NEXT;
Op54:
    d = h; pc = U16(pc + 1); t += 4; NEXT;
Op55:
    d = l; pc = U16(pc + 1); t += 4; NEXT;
Op56:
    d = mem[HL]; pc = U16(pc + 1); t += 7; NEXT;
Op57:
    d = a; pc = U16(pc + 1); t += 4; NEXT;
Op58:
    e = b; pc = U16(pc + 1); t += 4; NEXT;
Op59:
    e = c; pc = U16(pc + 1); t += 4; NEXT;
Op5A:
    e = d; pc = U16(pc + 1); t += 4; NEXT;
Op5B:
     pc = U16(pc + 1); t += 4; NEXT;
Op5C:
    e = h; pc = U16(pc + 1); t += 4; NEXT;
Op5D:
    e = l; pc = U16(pc + 1); t += 4; NEXT;
Op5E:
    e = mem[HL]; pc = U16(pc + 1); t += 7; NEXT;
Op5F:
    e = a; pc = U16(pc + 1); t += 4; NEXT;
Op60:
    h = b; pc = U16(pc + 1); t += 4; NEXT;
Op61:
    h = c; pc = U16(pc + 1); t += 4; NEXT;
Op62:
    h = d; pc = U16(pc + 1); t += 4; NEXT;
Op63:
    h = e; pc = U16(pc + 1); t += 4; NEXT;
Op64:
     pc = U16(pc + 1); t += 4; NEXT;
Op65:
    h = l; pc = U16(pc + 1); t += 4; NEXT;
// The address is formed from the old h and l before h is replaced. Op6E depends on the same order
// for l.
Op66:
    h = mem[HL]; pc = U16(pc + 1); t += 7; NEXT;
Op67:
    h = a; pc = U16(pc + 1); t += 4; NEXT;
Op68:
    l = b; pc = U16(pc + 1); t += 4; NEXT;
Op69:
    l = c; pc = U16(pc + 1); t += 4; NEXT;
Op6A:
    l = d; pc = U16(pc + 1); t += 4; NEXT;
Op6B:
    l = e; pc = U16(pc + 1); t += 4; NEXT;
Op6C:
    l = h; pc = U16(pc + 1); t += 4; NEXT;
Op6D:
     pc = U16(pc + 1); t += 4; NEXT;
Op6E:
    l = mem[HL]; pc = U16(pc + 1); t += 7; NEXT;
Op6F:
    l = a; pc = U16(pc + 1); t += 4; NEXT;
Op70:
    mem[HL] = b; pc = U16(pc + 1); t += 7; NEXT;
Op71:
    mem[HL] = c; pc = U16(pc + 1); t += 7; NEXT;
Op72:
    mem[HL] = d; pc = U16(pc + 1); t += 7; NEXT;
Op73:
    mem[HL] = e; pc = U16(pc + 1); t += 7; NEXT;
Op74:
    mem[HL] = h; pc = U16(pc + 1); t += 7; NEXT;
Op75:
    mem[HL] = l; pc = U16(pc + 1); t += 7; NEXT;
// pc stays on this opcode and the run goes on, so each step left repeats it and adds 5 T-states.
// halted is only recorded, not tested in this function.
Op76:
    halted = true; t += 5; NEXT;
Op77:
    mem[HL] = a; pc = U16(pc + 1); t += 7; NEXT;
Op78:
    a = b; pc = U16(pc + 1); t += 4; NEXT;
Op79:
    a = c; pc = U16(pc + 1); t += 4; NEXT;
Op7A:
    a = d; pc = U16(pc + 1); t += 4; NEXT;
Op7B:
    a = e; pc = U16(pc + 1); t += 4; NEXT;
Op7C:
    a = h; pc = U16(pc + 1); t += 4; NEXT;
Op7D:
    a = l; pc = U16(pc + 1); t += 4; NEXT;
Op7E:
    a = mem[HL]; pc = U16(pc + 1); t += 7; NEXT;
Op7F:
     pc = U16(pc + 1); t += 4; NEXT;
Op80:
    ADD(b, 0); pc = U16(pc + 1); t += 4; NEXT;
Op81:
    ADD(c, 0); pc = U16(pc + 1); t += 4; NEXT;
Op82:
    ADD(d, 0); pc = U16(pc + 1); t += 4; NEXT;
Op83:
    ADD(e, 0); pc = U16(pc + 1); t += 4; NEXT;
Op84:
    ADD(h, 0); pc = U16(pc + 1); t += 4; NEXT;
Op85:
    ADD(l, 0); pc = U16(pc + 1); t += 4; NEXT;
Op86:
    ADD(mem[HL], 0); pc = U16(pc + 1); t += 7; NEXT;
// ADD copies its operand before a changes, so this doubles a. a = 0x80 gives 0x100: a becomes 0
// and f becomes 0x44 plus CY, 0x45.
Op87:
    ADD(a, 0); pc = U16(pc + 1); t += 4; NEXT;
// The carry argument is the expression f & 1, which ADD evaluates before it assigns f. The eight
// handlers from here on depend on that.
Op88:
    ADD(b, f & 1); pc = U16(pc + 1); t += 4; NEXT;
Op89:
    ADD(c, f & 1); pc = U16(pc + 1); t += 4; NEXT;
Op8A:
    ADD(d, f & 1); pc = U16(pc + 1); t += 4; NEXT;
Op8B:
    ADD(e, f & 1); pc = U16(pc + 1); t += 4; NEXT;
Op8C:
    ADD(h, f & 1); pc = U16(pc + 1); t += 4; NEXT;
Op8D:
    ADD(l, f & 1); pc = U16(pc + 1); t += 4; NEXT;
Op8E:
    ADD(mem[HL], f & 1); pc = U16(pc + 1); t += 7; NEXT;
Op8F:
    ADD(a, f & 1); pc = U16(pc + 1); t += 4; NEXT;
Op90:
    SUB(b, 0); pc = U16(pc + 1); t += 4; NEXT;
Op91:
    SUB(c, 0); pc = U16(pc + 1); t += 4; NEXT;
Op92:
    SUB(d, 0); pc = U16(pc + 1); t += 4; NEXT;
Op93:
    SUB(e, 0); pc = U16(pc + 1); t += 4; NEXT;
Op94:
    SUB(h, 0); pc = U16(pc + 1); t += 4; NEXT;
Op95:
    SUB(l, 0); pc = U16(pc + 1); t += 4; NEXT;
Op96:
    SUB(mem[HL], 0); pc = U16(pc + 1); t += 7; NEXT;
// The result is 0 for any a, so f becomes 0x44 plus the old AC and CY is clear.
Op97:
    SUB(a, 0); pc = U16(pc + 1); t += 4; NEXT;
Op98:
    SUB(b, f & 1); pc = U16(pc + 1); t += 4; NEXT;
Op99:
    SUB(c, f & 1); pc = U16(pc + 1); t += 4; NEXT;
Op9A:
    SUB(d, f & 1); pc = U16(pc + 1); t += 4; NEXT;
Op9B:
    SUB(e, f & 1); pc = U16(pc + 1); t += 4; NEXT;
Op9C:
    SUB(h, f & 1); pc = U16(pc + 1); t += 4; NEXT;
Op9D:
    SUB(l, f & 1); pc = U16(pc + 1); t += 4; NEXT;
Op9E:
    SUB(mem[HL], f & 1); pc = U16(pc + 1); t += 7; NEXT;
// Only the old CY decides the result: clear gives 0, set gives 0xFF with a new borrow, as a + 1 is
// larger than a even when a is 0xFF.
Op9F:
    SUB(a, f & 1); pc = U16(pc + 1); t += 4; NEXT;
OpA0:
    LOGIC(a & b); pc = U16(pc + 1); t += 4; NEXT;
OpA1:
    LOGIC(a & c); pc = U16(pc + 1); t += 4; NEXT;
OpA2:
    LOGIC(a & d); pc = U16(pc + 1); t += 4; NEXT;
OpA3:
    LOGIC(a & e); pc = U16(pc + 1); t += 4; NEXT;
OpA4:
    LOGIC(a & h); pc = U16(pc + 1); t += 4; NEXT;
OpA5:
    LOGIC(a & l); pc = U16(pc + 1); t += 4; NEXT;
OpA6:
    LOGIC(a & mem[HL]); pc = U16(pc + 1); t += 7; NEXT;
// a keeps its value; the effect is that S, Z and P now describe it and CY is clear. OpB7 does the
// same.
OpA7:
    LOGIC(a & a); pc = U16(pc + 1); t += 4; NEXT;
OpA8:
    LOGIC(a ^ b); pc = U16(pc + 1); t += 4; NEXT;
OpA9:
    LOGIC(a ^ c); pc = U16(pc + 1); t += 4; NEXT;
OpAA:
    LOGIC(a ^ d); pc = U16(pc + 1); t += 4; NEXT;
OpAB:
    LOGIC(a ^ e); pc = U16(pc + 1); t += 4; NEXT;
OpAC:
    LOGIC(a ^ h); pc = U16(pc + 1); t += 4; NEXT;
OpAD:
    LOGIC(a ^ l); pc = U16(pc + 1); t += 4; NEXT;
OpAE:
    LOGIC(a ^ mem[HL]); pc = U16(pc + 1); t += 7; NEXT;
// Leaves a at 0 with Z and P set and CY clear.
OpAF:
    LOGIC(a ^ a); pc = U16(pc + 1); t += 4; NEXT;
OpB0:
    LOGIC(a | b); pc = U16(pc + 1); t += 4; NEXT;
OpB1:
    LOGIC(a | c); pc = U16(pc + 1); t += 4; NEXT;
OpB2:
    LOGIC(a | d); pc = U16(pc + 1); t += 4; NEXT;
OpB3:
    LOGIC(a | e); pc = U16(pc + 1); t += 4; NEXT;
OpB4:
    LOGIC(a | h); pc = U16(pc + 1); t += 4; NEXT;
OpB5:
    LOGIC(a | l); pc = U16(pc + 1); t += 4; NEXT;
OpB6:
    LOGIC(a | mem[HL]); pc = U16(pc + 1); t += 7; NEXT;
OpB7:
    LOGIC(a | a); pc = U16(pc + 1); t += 4; NEXT;
OpB8:
    CMP(b); pc = U16(pc + 1); t += 4; NEXT;
OpB9:
    CMP(c); pc = U16(pc + 1); t += 4; NEXT;
OpBA:
    CMP(d); pc = U16(pc + 1); t += 4; NEXT;
OpBB:
    CMP(e); pc = U16(pc + 1); t += 4; NEXT;
OpBC:
    CMP(h); pc = U16(pc + 1); t += 4; NEXT;
OpBD:
    CMP(l); pc = U16(pc + 1); t += 4; NEXT;
OpBE:
    CMP(mem[HL]); pc = U16(pc + 1); t += 7; NEXT;
// Compares a with itself, so f becomes 0x44 plus the old AC.
OpBF:
    CMP(a); pc = U16(pc + 1); t += 4; NEXT;
// From here the conditional handlers test one bit of f each: 0x40 for Z, 0x01 for CY, 0x04 for P
// and 0x80 for S. A return taken costs 12 T-states, one not taken 6, and RET_ sets pc itself, so
// only the other branch steps over the opcode.
OpC0:
    if (!(f & 0x40)) { RET_; t += 12; } else { pc = U16(pc + 1); t += 6; } NEXT;
// The low half lies at sp and the high half above it, the reverse of what OpC5 stores, so a push
// followed by a pop restores the pair.
OpC1:
    c = mem[sp]; b = mem[U16(sp + 1)]; sp = U16(sp + 2); pc = U16(pc + 1); t += 10; NEXT;
// All three bytes are skipped when the jump is not taken; when it is, D16 replaces pc.
OpC2:
    if (!(f & 0x40)) { pc = D16; t += 10; } else { pc = U16(pc + 3); t += 7; } NEXT;
OpC3:
    pc = D16; t += 10; NEXT;
// CALL_ is a single statement in its do-while, so it can stand in the branch; NEXT has to stay
// outside, after both branches.
OpC4:
    if (!(f & 0x40)) { CALL_; t += 18; } else { pc = U16(pc + 3); t += 9; } NEXT;
OpC5:
    mem[U16(sp - 1)] = b; mem[U16(sp - 2)] = c; sp = U16(sp - 2); pc = U16(pc + 1); t += 12; NEXT;
OpC6:
    ADD(D8, 0); pc = U16(pc + 2); t += 7; NEXT;
OpC7:
    NEXT; // not implemented: nothing changes
OpC8:
    if ((f & 0x40)) { RET_; t += 12; } else { pc = U16(pc + 1); t += 6; } NEXT;
OpC9:
    RET_; t += 10; NEXT;
OpCA:
    if ((f & 0x40)) { pc = D16; t += 10; } else { pc = U16(pc + 3); t += 7; } NEXT;
OpCB:
    NEXT; // not implemented: nothing changes
OpCC:
    if ((f & 0x40)) { CALL_; t += 18; } else { pc = U16(pc + 3); t += 9; } NEXT;
OpCD:
    CALL_; t += 18; NEXT;
OpCE:
    ADD(D8, f & 1); pc = U16(pc + 2); t += 7; NEXT;
OpCF:
    NEXT; // not implemented: nothing changes
OpD0:
    if (!(f & 0x01)) { RET_; t += 12; } else { pc = U16(pc + 1); t += 6; } NEXT;
OpD1:
    e = mem[sp]; d = mem[U16(sp + 1)]; sp = U16(sp + 2); pc = U16(pc + 1); t += 10; NEXT;
OpD2:
    if (!(f & 0x01)) { pc = D16; t += 10; } else { pc = U16(pc + 3); t += 7; } NEXT;
// The port number is the operand byte, so it lies between 0 and 255 with no further check.
OpD3:
    ports[D8] = a; pc = U16(pc + 2); t += 10; NEXT;
OpD4:
    if (!(f & 0x01)) { CALL_; t += 18; } else { pc = U16(pc + 3); t += 9; } NEXT;
OpD5:
    mem[U16(sp - 1)] = d; mem[U16(sp - 2)] = e; sp = U16(sp - 2); pc = U16(pc + 1); t += 12; NEXT;
OpD6:
    SUB(D8, 0); pc = U16(pc + 2); t += 7; NEXT;
OpD7:
    NEXT; // not implemented: nothing changes
OpD8:
    if ((f & 0x01)) { RET_; t += 12; } else { pc = U16(pc + 1); t += 6; } NEXT;
OpD9:
    NEXT; // not implemented: nothing changes
OpDA:
    if ((f & 0x01)) { pc = D16; t += 10; } else { pc = U16(pc + 3); t += 7; } NEXT;
OpDB:
    a = ports[D8]; pc = U16(pc + 2); t += 10; NEXT;
OpDC:
    if ((f & 0x01)) { CALL_; t += 18; } else { pc = U16(pc + 3); t += 9; } NEXT;
OpDD:
    NEXT; // not implemented: nothing changes
OpDE:
    SUB(D8, f & 1); pc = U16(pc + 2); t += 7; NEXT;
OpDF:
    NEXT; // not implemented: nothing changes
OpE0:
    if (!(f & 0x04)) { RET_; t += 12; } else { pc = U16(pc + 1); t += 6; } NEXT;
OpE1:
    l = mem[sp]; h = mem[U16(sp + 1)]; sp = U16(sp + 2); pc = U16(pc + 1); t += 10; NEXT;
OpE2:
    if (!(f & 0x04)) { pc = D16; t += 10; } else { pc = U16(pc + 3); t += 7; } NEXT;
// Exchanges h and l with the top word of the stack, leaving sp alone.
OpE3:
    std::swap(l, mem[sp]); std::swap(h, mem[U16(sp + 1)]); pc = U16(pc + 1); t += 16; NEXT;
OpE4:
    if (!(f & 0x04)) { CALL_; t += 18; } else { pc = U16(pc + 3); t += 9; } NEXT;
OpE5:
    mem[U16(sp - 1)] = h; mem[U16(sp - 2)] = l; sp = U16(sp - 2); pc = U16(pc + 1); t += 12; NEXT;
OpE6:
    LOGIC(a & D8); pc = U16(pc + 2); t += 7; NEXT;
OpE7:
    NEXT; // not implemented: nothing changes
OpE8:
    if ((f & 0x04)) { RET_; t += 12; } else { pc = U16(pc + 1); t += 6; } NEXT;
// pc takes the pair as it is, without the length of the instruction.
OpE9:
    pc = HL; t += 6; NEXT;
OpEA:
    if ((f & 0x04)) { pc = D16; t += 10; } else { pc = U16(pc + 3); t += 7; } NEXT;
OpEB:
    std::swap(d, h); std::swap(e, l); pc = U16(pc + 1); t += 4; NEXT;
OpEC:
    if ((f & 0x04)) { CALL_; t += 18; } else { pc = U16(pc + 3); t += 9; } NEXT;
OpED:
    NEXT; // not implemented: nothing changes
OpEE:
    LOGIC(a ^ D8); pc = U16(pc + 2); t += 7; NEXT;
OpEF:
    NEXT; // not implemented: nothing changes
OpF0:
    if (!(f & 0x80)) { RET_; t += 12; } else { pc = U16(pc + 1); t += 6; } NEXT;
OpF1:
    // 0xD5 keeps the five flag bits and drops 5, 3 and 1, so a byte of 0xFF from the stack gives f
    // = 0xD5. Without the mask stray bits would stay in f and, unlike in ReferenceRun with its
    // separate flags, could be pushed again by OpF5.
    f = U8(mem[sp] & 0xD5); a = mem[U16(sp + 1)]; sp = U16(sp + 2); pc = U16(pc + 1); t += 10; NEXT;
OpF2:
    if (!(f & 0x80)) { pc = D16; t += 10; } else { pc = U16(pc + 3); t += 7; } NEXT;
OpF3:
    NEXT; // not implemented: nothing changes
OpF4:
    if (!(f & 0x80)) { CALL_; t += 18; } else { pc = U16(pc + 3); t += 9; } NEXT;
OpF5:
    // f already has the layout of the stored byte, so it goes to the stack without packing, below
    // a.
    mem[U16(sp - 1)] = a; mem[U16(sp - 2)] = f; sp = U16(sp - 2); pc = U16(pc + 1); t += 12; NEXT;
OpF6:
    LOGIC(a | D8); pc = U16(pc + 2); t += 7; NEXT;
OpF7:
    NEXT; // not implemented: nothing changes
OpF8:
    if ((f & 0x80)) { RET_; t += 12; } else { pc = U16(pc + 1); t += 6; } NEXT;
OpF9:
    sp = HL; pc = U16(pc + 1); t += 6; NEXT;
OpFA:
    if ((f & 0x80)) { pc = D16; t += 10; } else { pc = U16(pc + 3); t += 7; } NEXT;
OpFB:
    NEXT; // not implemented: nothing changes
OpFC:
    if ((f & 0x80)) { CALL_; t += 18; } else { pc = U16(pc + 3); t += 9; } NEXT;
OpFD:
    NEXT; // not implemented: nothing changes
OpFE:
    CMP(D8); pc = U16(pc + 2); t += 7; NEXT;
OpFF:
    NEXT; // not implemented: nothing changes
    // clang-format on

done:
    // Reached from NEXT when left gets to 0, after the last instruction has moved pc and t. Each
    // local copied from m at the top must be stored here, or its changes are lost.
    m.A = a;
    m.B = b;
    m.C = c;
    m.D = d;
    m.E = e;
    m.H = h;
    m.L = l;
    // The counterpart of GetFlags at the top: the whole flag byte goes back in one call.
    m.SetFlags(f);
    m.SP = sp;
    m.PC = pc;
    m.TStates = t;
    m.Halted = halted;
}

#pragma GCC diagnostic pop

#undef RET_
#undef CALL_
#undef LOGIC
#undef CMP
#undef SUB
#undef ADD
#undef NEXT
#undef D16
#undef D8
#undef HL
#undef U16
#undef U8

} // namespace pelmora::bench

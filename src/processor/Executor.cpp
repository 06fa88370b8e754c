#include "processor/Executor.h"

#include "processor/Alu.h"
#include "processor/OpcodeTable.h"

#include <array>
#include <cstddef>
#include <utility>

// One handler per opcode, generated from a template and decoded from the
// opcode's bit fields at compile time, and dispatched (Executor.h) through a
// table of 256 plain function pointers: no allocation, no virtual call, and
// each handler is straight-line code for its one instruction.
//
// Opcode bit layout:
//
//     7 6 5 4 3 2 1 0
//    +---+-----+-----+
//    | x | ddd | sss |   ddd destination / condition / ALU operation
//    +---+-+---+-----+   sss source register
//    | x |pp |q| zzz |   pp  register pair
//    +---+---+-+-----+
//
//    00 ddd 110  MVI     00 ddd 100  INR     00 ddd 101  DCR
//    00 pp 0001  LXI     00 pp 0011  INX     00 pp 1011  DCX   00 pp 1001  DAD
//    01 ddd sss  MOV (01 110 110 is HLT)
//    10 ooo sss  ALU r   11 ooo 110  ALU d8  (ooo: ADD ADC SUB SBB ANA XRA ORA CMP)
//    11 ccc 000  Rcond   11 ccc 010  Jcond   11 ccc 100  Ccond
//    11 pp 0001  POP     11 pp 0101  PUSH    (pair 3 is PSW here, SP elsewhere)
//
// M accesses are charged with the instruction: the table's T-states are
// totals, so the handlers read and write Memory[HL] directly.

namespace pelmora {
namespace {

using alu::Flags;
using alu::Result;

std::uint16_t Wrap(int address) {
    return static_cast<std::uint16_t>(address);
}

std::uint8_t D8(const MachineState& m) {
    return m.Memory[Wrap(m.PC + 1)];
}

std::uint16_t Word(const MachineState& m, std::uint16_t at) {
    return static_cast<std::uint16_t>(m.Memory[Wrap(at + 1)] << 8 | m.Memory[at]);
}

std::uint16_t D16(const MachineState& m) {
    return Word(m, Wrap(m.PC + 1));
}

Flags FlagsOf(const MachineState& m) {
    return {m.S, m.Z, m.AC, m.P, m.CY};
}

void Store(MachineState& m, Flags f) {
    m.S = f.S;
    m.Z = f.Z;
    m.AC = f.AC;
    m.P = f.P;
    m.CY = f.CY;
}

template <int Code> std::uint8_t& Reg(MachineState& m) {
    static_assert(Code != RegM);
    if constexpr (Code == RegB)
        return m.B;
    else if constexpr (Code == RegC)
        return m.C;
    else if constexpr (Code == RegD)
        return m.D;
    else if constexpr (Code == RegE)
        return m.E;
    else if constexpr (Code == RegH)
        return m.H;
    else if constexpr (Code == RegL)
        return m.L;
    else
        return m.A;
}

template <int Code> std::uint8_t Get(MachineState& m) {
    if constexpr (Code == RegM)
        return m.Memory[m.HL()];
    else
        return Reg<Code>(m);
}

template <int Code> void Put(MachineState& m, std::uint8_t v) {
    if constexpr (Code == RegM)
        m.Memory[m.HL()] = v;
    else
        Reg<Code>(m) = v;
}

// Pair 3 is SP for LXI, INX, DCX and DAD.
template <int Pair> std::uint16_t GetPair(const MachineState& m) {
    if constexpr (Pair == 0)
        return static_cast<std::uint16_t>(m.B << 8 | m.C);
    else if constexpr (Pair == 1)
        return static_cast<std::uint16_t>(m.D << 8 | m.E);
    else if constexpr (Pair == 2)
        return m.HL();
    else
        return m.SP;
}

template <int Pair> void PutPair(MachineState& m, std::uint16_t v) {
    const auto high = static_cast<std::uint8_t>(v >> 8);
    const auto low = static_cast<std::uint8_t>(v);
    if constexpr (Pair == 0) {
        m.B = high;
        m.C = low;
    } else if constexpr (Pair == 1) {
        m.D = high;
        m.E = low;
    } else if constexpr (Pair == 2) {
        m.H = high;
        m.L = low;
    } else {
        m.SP = v;
    }
}

template <int Cond> bool Holds(const MachineState& m) {
    if constexpr (Cond == 0)
        return !m.Z; // NZ
    else if constexpr (Cond == 1)
        return m.Z; // Z
    else if constexpr (Cond == 2)
        return !m.CY; // NC
    else if constexpr (Cond == 3)
        return m.CY; // C
    else if constexpr (Cond == 4)
        return !m.P; // PO
    else if constexpr (Cond == 5)
        return m.P; // PE
    else if constexpr (Cond == 6)
        return !m.S; // P
    else
        return m.S; // M
}

template <int Operation> void Alu(MachineState& m, std::uint8_t v) {
    const Flags f = FlagsOf(m);
    if constexpr (Operation == 7) { // CMP
        Store(m, alu::Compare(m.A, v, f));
        return;
    } else {
        Result r;
        if constexpr (Operation == 0)
            r = alu::Add(m.A, v, false, f);
        else if constexpr (Operation == 1)
            r = alu::Add(m.A, v, m.CY, f);
        else if constexpr (Operation == 2)
            r = alu::Subtract(m.A, v, false, f);
        else if constexpr (Operation == 3)
            r = alu::Subtract(m.A, v, m.CY, f);
        else if constexpr (Operation == 4)
            r = alu::And(m.A, v, f);
        else if constexpr (Operation == 5)
            r = alu::Xor(m.A, v, f);
        else
            r = alu::Or(m.A, v, f);
        m.A = r.Value;
        Store(m, r.F);
    }
}

void Accumulate(MachineState& m, Result r) {
    m.A = r.Value;
    Store(m, r.F);
}

void Push(MachineState& m, std::uint16_t v) {
    m.Memory[Wrap(m.SP - 2)] = static_cast<std::uint8_t>(v);
    m.Memory[Wrap(m.SP - 1)] = static_cast<std::uint8_t>(v >> 8);
    m.SP = Wrap(m.SP - 2);
}

void DoCall(MachineState& m) {
    const std::uint16_t back = Wrap(m.PC + 3);
    m.Memory[Wrap(m.SP - 1)] = static_cast<std::uint8_t>(back >> 8);
    m.Memory[Wrap(m.SP - 2)] = static_cast<std::uint8_t>(back);
    m.SP = Wrap(m.SP - 2);
    // The target is read after the pushes: when they land on the operand
    // bytes, the pushed return address is where the call goes.
    m.PC = D16(m);
}

void DoReturn(MachineState& m) {
    m.PC = Word(m, m.SP);
    m.SP = Wrap(m.SP + 2);
}

template <unsigned Op> [[maybe_unused]] constexpr bool Always = true;

// Everything but the branches; the caller advances PC and adds T-states.
template <unsigned Op> void Perform(MachineState& m) {
    constexpr int ddd = (Op >> 3) & 7;
    constexpr int sss = Op & 7;
    constexpr int pp = (Op >> 4) & 3;

    if constexpr (Op == 0x76) {
        m.Halted = true;
    } else if constexpr ((Op & 0xC0) == 0x40) { // MOV: the source is read first
        Put<ddd>(m, Get<sss>(m));
    } else if constexpr ((Op & 0xC0) == 0x80) {
        Alu<ddd>(m, Get<sss>(m));
    } else if constexpr ((Op & 0xC7) == 0xC6) {
        Alu<ddd>(m, D8(m));
    } else if constexpr ((Op & 0xC7) == 0x06) { // MVI
        Put<ddd>(m, D8(m));
    } else if constexpr ((Op & 0xC7) == 0x04) { // INR
        const Result r = alu::Increment(Get<ddd>(m), FlagsOf(m));
        Put<ddd>(m, r.Value);
        Store(m, r.F);
    } else if constexpr ((Op & 0xC7) == 0x05) { // DCR
        const Result r = alu::Decrement(Get<ddd>(m), FlagsOf(m));
        Put<ddd>(m, r.Value);
        Store(m, r.F);
    } else if constexpr ((Op & 0xCF) == 0x01) { // LXI
        PutPair<pp>(m, D16(m));
    } else if constexpr ((Op & 0xCF) == 0x03) { // INX
        PutPair<pp>(m, Wrap(GetPair<pp>(m) + 1));
    } else if constexpr ((Op & 0xCF) == 0x0B) { // DCX
        PutPair<pp>(m, Wrap(GetPair<pp>(m) - 1));
    } else if constexpr ((Op & 0xCF) == 0x09) { // DAD
        const alu::PairResult r = alu::DoubleAdd(m.HL(), GetPair<pp>(m));
        PutPair<2>(m, r.Value);
        m.CY = r.CY;
    } else if constexpr ((Op & 0xCF) == 0xC5) { // PUSH
        if constexpr (pp == 3)
            Push(m, static_cast<std::uint16_t>(m.A << 8 | alu::FlagByte(FlagsOf(m))));
        else
            Push(m, GetPair<pp>(m));
    } else if constexpr ((Op & 0xCF) == 0xC1) { // POP
        const std::uint16_t v = Word(m, m.SP);
        if constexpr (pp == 3) {
            m.A = static_cast<std::uint8_t>(v >> 8);
            Store(m, alu::FromFlagByte(static_cast<std::uint8_t>(v)));
        } else {
            PutPair<pp>(m, v);
        }
        m.SP = Wrap(m.SP + 2);
    } else if constexpr (Op == 0x00) { // NOP
    } else if constexpr (Op == 0x02) { // STAX B
        m.Memory[GetPair<0>(m)] = m.A;
    } else if constexpr (Op == 0x12) { // STAX D
        m.Memory[GetPair<1>(m)] = m.A;
    } else if constexpr (Op == 0x0A) { // LDAX B
        m.A = m.Memory[GetPair<0>(m)];
    } else if constexpr (Op == 0x1A) { // LDAX D
        m.A = m.Memory[GetPair<1>(m)];
    } else if constexpr (Op == 0x22) { // SHLD
        const std::uint16_t at = D16(m);
        m.Memory[at] = m.L;
        m.Memory[Wrap(at + 1)] = m.H;
    } else if constexpr (Op == 0x2A) { // LHLD
        const std::uint16_t at = D16(m);
        m.L = m.Memory[at];
        m.H = m.Memory[Wrap(at + 1)];
    } else if constexpr (Op == 0x32) { // STA
        m.Memory[D16(m)] = m.A;
    } else if constexpr (Op == 0x3A) { // LDA
        m.A = m.Memory[D16(m)];
    } else if constexpr (Op == 0x07) {
        Accumulate(m, alu::RotateLeft(m.A, FlagsOf(m)));
    } else if constexpr (Op == 0x0F) {
        Accumulate(m, alu::RotateRight(m.A, FlagsOf(m)));
    } else if constexpr (Op == 0x17) {
        Accumulate(m, alu::RotateLeftThroughCarry(m.A, FlagsOf(m)));
    } else if constexpr (Op == 0x1F) {
        Accumulate(m, alu::RotateRightThroughCarry(m.A, FlagsOf(m)));
    } else if constexpr (Op == 0x27) {
        Accumulate(m, alu::DecimalAdjust(m.A, FlagsOf(m)));
    } else if constexpr (Op == 0x2F) { // CMA
        m.A = static_cast<std::uint8_t>(~m.A);
    } else if constexpr (Op == 0x37) { // STC
        m.CY = true;
    } else if constexpr (Op == 0x3F) { // CMC
        m.CY = !m.CY;
    } else if constexpr (Op == 0xD3) { // OUT
        m.Ports[D8(m)] = m.A;
    } else if constexpr (Op == 0xDB) { // IN
        m.A = m.Ports[D8(m)];
    } else if constexpr (Op == 0xE3) { // XTHL
        std::swap(m.L, m.Memory[m.SP]);
        std::swap(m.H, m.Memory[Wrap(m.SP + 1)]);
    } else if constexpr (Op == 0xEB) { // XCHG
        std::swap(m.D, m.H);
        std::swap(m.E, m.L);
    } else if constexpr (Op == 0xF9) { // SPHL
        m.SP = m.HL();
    } else {
        static_assert(!Always<Op>, "an implemented opcode without a handler");
    }
}

template <unsigned Op> void Step(MachineState& m) {
    constexpr OpcodeInfo info = OpcodeTable[Op];
    constexpr int cond = (Op >> 3) & 7;

    if constexpr (!info.Implemented) {
        // Not even PC or TStates move: a run that reaches it repeats it.
        return;
    } else if constexpr (info.Conditional()) {
        if (Holds<cond>(m)) {
            if constexpr ((Op & 0x07) == 0x00)
                DoReturn(m);
            else if constexpr ((Op & 0x07) == 0x02)
                m.PC = D16(m);
            else
                DoCall(m);
            m.TStates += info.TStates;
        } else {
            m.PC = Wrap(m.PC + info.Length);
            m.TStates += info.TStatesNotTaken;
        }
    } else if constexpr (Op == 0xC3) { // JMP
        m.PC = D16(m);
        m.TStates += info.TStates;
    } else if constexpr (Op == 0xCD) { // CALL
        DoCall(m);
        m.TStates += info.TStates;
    } else if constexpr (Op == 0xC9) { // RET
        DoReturn(m);
        m.TStates += info.TStates;
    } else if constexpr (Op == 0xE9) { // PCHL
        m.PC = m.HL();
        m.TStates += info.TStates;
    } else if constexpr (Op == 0x76) { // HLT: PC stays on it
        Perform<Op>(m);
        m.TStates += info.TStates;
    } else {
        Perform<Op>(m);
        m.PC = Wrap(m.PC + info.Length);
        m.TStates += info.TStates;
    }
}

template <std::size_t... Op>
constexpr std::array<detail::InstructionHandler, 256> MakeHandlers(std::index_sequence<Op...>) {
    return {&Step<Op>...};
}

} // namespace

constinit const std::array<detail::InstructionHandler, 256> detail::InstructionHandlers =
    MakeHandlers(std::make_index_sequence<256>{});

} // namespace pelmora

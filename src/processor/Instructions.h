// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every opcode does, written once over a state type. The same templates
// serve ExecuteInstruction, on the MachineState itself, and the bursts, on a
// copy of the registers in local variables that the compiler keeps in
// machine registers (Burst.cpp).
//
// A state type has the fields of MachineState under the same names: A, SP,
// PC, Halted, and Memory indexable by address (the array itself, or a
// pointer to it); the T-states as TStates, or as a burst's Clock (Spend,
// Now); the ports as MachineState's Ports and Devices, or as a port bus
// Bus() with In and Out (PortIn, PortOut); the flags as a flag byte through
// GetFlags() and SetFlags(f); and B to L either as the seven bytes of
// MachineState or as the three pairs BC, DE and HL. A burst keeps the flag
// byte and the pairs: fewer values than there are machine registers, so
// none waits in memory, and an M access indexes with HL as it stands.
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
// M accesses are charged with the instruction: the opcode table's T-states
// are totals, so the templates read and write Memory[HL] directly.

#include "processor/Alu.h"
#include "processor/ChipAlu.h"
#include "processor/InstructionSet.h"
#include "processor/MachineState.h"

#include <cstdint>

namespace pelmora::instructions {

#define PELMORA_INLINE [[gnu::always_inline]] inline

using alu::Result;

PELMORA_INLINE std::uint16_t Wrap(int address) {
    return static_cast<std::uint16_t>(address);
}

// B to L kept as the three pairs.
template <class S>
concept KeepsPairs = requires(S& s) {
    s.BC;
    s.DE;
    s.HL;
};

template <class S> PELMORA_INLINE std::uint16_t HL(const S& s) {
    if constexpr (KeepsPairs<S>)
        return s.HL;
    else
        return static_cast<std::uint16_t>(s.H << 8 | s.L);
}

template <class S> PELMORA_INLINE std::uint8_t D8(const S& s) {
    return s.Memory[Wrap(s.PC + 1)];
}

template <class S> PELMORA_INLINE std::uint16_t Word(const S& s, std::uint16_t at) {
    return static_cast<std::uint16_t>(s.Memory[Wrap(at + 1)] << 8 | s.Memory[at]);
}

template <class S> PELMORA_INLINE std::uint16_t D16(const S& s) {
    return Word(s, Wrap(s.PC + 1));
}

template <class S> PELMORA_INLINE std::uint8_t FlagsOf(const S& s) {
    return s.GetFlags();
}

template <class S> PELMORA_INLINE void Store(S& s, std::uint8_t f) {
    s.SetFlags(f);
}

// The interrupt state: a member of MachineState, reached through Int() in a burst.
template <class S> PELMORA_INLINE InterruptState& IntOf(S& s) {
    if constexpr (requires { s.Int(); })
        return s.Int();
    else
        return s.Int;
}

// The T-states: the state's own count, or a burst's clock, which counts the
// instructions with them (Burst.cpp).
template <class S>
concept HasClock = requires(S& s) {
    s.Clock;
};

template <class S> PELMORA_INLINE void Spend(S& s, int tStates) {
    if constexpr (HasClock<S>)
        s.Clock.Spend(tStates);
    else
        s.TStates += tStates;
}

template <class S> PELMORA_INLINE std::int64_t Now(const S& s) {
    if constexpr (HasClock<S>)
        return s.Now();
    else
        return s.TStates;
}

// IN and OUT: on the bus a burst chose at its start (PlainPorts.h,
// AttachedDevices.h); on the MachineState itself, to a device where one is
// attached, else to the latch.
template <class S>
concept HasPortBus = requires(S& s) {
    s.Bus();
};

template <class S> PELMORA_INLINE std::uint8_t PortIn(S& s, std::uint8_t port) {
    if constexpr (HasPortBus<S>)
        return s.Bus().In(port, Now(s));
    else
        return s.Devices.Empty() ? s.Ports[port] : s.Devices.In(port, s.TStates, s.Ports);
}

template <class S> PELMORA_INLINE void PortOut(S& s, std::uint8_t port, std::uint8_t value) {
    if constexpr (HasPortBus<S>)
        s.Bus().Out(port, value, Now(s));
    else if (s.Devices.Empty())
        s.Ports[port] = value;
    else
        s.Devices.Out(port, value, s.TStates, s.Ports);
}

template <int Code, class S> PELMORA_INLINE std::uint8_t& Reg(S& s) {
    static_assert(Code != RegM && !KeepsPairs<S>);
    if constexpr (Code == RegB)
        return s.B;
    else if constexpr (Code == RegC)
        return s.C;
    else if constexpr (Code == RegD)
        return s.D;
    else if constexpr (Code == RegE)
        return s.E;
    else if constexpr (Code == RegH)
        return s.H;
    else
        return s.L;
}

// The pair that holds register Code (B to L); the even codes are the high halves.
template <int Code, class S> PELMORA_INLINE std::uint16_t& PairOf(S& s) {
    if constexpr (Code == RegB || Code == RegC)
        return s.BC;
    else if constexpr (Code == RegD || Code == RegE)
        return s.DE;
    else
        return s.HL;
}

template <int Code, class S> PELMORA_INLINE std::uint8_t Get(S& s) {
    if constexpr (Code == RegM) {
        return s.Memory[HL(s)];
    } else if constexpr (Code == RegA) {
        return s.A;
    } else if constexpr (KeepsPairs<S>) {
        const std::uint16_t pair = PairOf<Code>(s);
        return static_cast<std::uint8_t>(Code % 2 == 0 ? pair >> 8 : pair);
    } else {
        return Reg<Code>(s);
    }
}

template <int Code, class S> PELMORA_INLINE void Put(S& s, std::uint8_t v) {
    if constexpr (Code == RegM) {
        s.Memory[HL(s)] = v;
    } else if constexpr (Code == RegA) {
        s.A = v;
    } else if constexpr (KeepsPairs<S>) {
        std::uint16_t& pair = PairOf<Code>(s);
        if constexpr (Code % 2 == 0)
            pair = static_cast<std::uint16_t>((pair & 0x00FF) | v << 8);
        else
            pair = static_cast<std::uint16_t>((pair & 0xFF00) | v);
    } else {
        Reg<Code>(s) = v;
    }
}

// INR and DCR: the register moved by one, wrapping; returns its value
// before. The high half of a pair moves with the pair, by 100h, so that it
// is not taken out and put back.
template <int Code, int Delta, class S> PELMORA_INLINE std::uint8_t Bump(S& s) {
    if constexpr (KeepsPairs<S> && Code != RegM && Code != RegA && Code % 2 == 0) {
        std::uint16_t& pair = PairOf<Code>(s);
        const auto before = static_cast<std::uint8_t>(pair >> 8);
        pair = static_cast<std::uint16_t>(pair + Delta * 0x100);
        return before;
    } else {
        const std::uint8_t before = Get<Code>(s);
        Put<Code>(s, static_cast<std::uint8_t>(before + Delta));
        return before;
    }
}

// Pair 3 is SP for LXI, INX, DCX and DAD.
template <int Pair, class S> PELMORA_INLINE std::uint16_t GetPair(const S& s) {
    if constexpr (Pair == 3)
        return s.SP;
    else if constexpr (Pair == 2)
        return HL(s);
    else if constexpr (KeepsPairs<S>)
        return Pair == 0 ? s.BC : s.DE;
    else if constexpr (Pair == 0)
        return static_cast<std::uint16_t>(s.B << 8 | s.C);
    else
        return static_cast<std::uint16_t>(s.D << 8 | s.E);
}

template <int Pair, class S> PELMORA_INLINE void PutPair(S& s, std::uint16_t v) {
    if constexpr (Pair == 3) {
        s.SP = v;
    } else if constexpr (KeepsPairs<S>) {
        (Pair == 0 ? s.BC : Pair == 1 ? s.DE : s.HL) = v;
    } else {
        const auto high = static_cast<std::uint8_t>(v >> 8);
        const auto low = static_cast<std::uint8_t>(v);
        if constexpr (Pair == 0) {
            s.B = high;
            s.C = low;
        } else if constexpr (Pair == 1) {
            s.D = high;
            s.E = low;
        } else {
            s.H = high;
            s.L = low;
        }
    }
}

// ccc: NZ Z NC C PO PE P M; the odd codes hold when their flag is set.
template <int Cond, class S> PELMORA_INLINE bool Holds(const S& s) {
    constexpr std::uint8_t flag = Cond < 2 ? FlagZ : Cond < 4 ? FlagCY : Cond < 6 ? FlagP : FlagS;
    return ((FlagsOf(s) & flag) != 0) == (Cond % 2 == 1);
}

template <class Set, int Operation, class S> PELMORA_INLINE void Alu(S& s, std::uint8_t v) {
    const std::uint8_t f = FlagsOf(s);
    if constexpr (Set::Chip) {
        if constexpr (Operation == 7) {
            Store(s, alu::chip::Compare(s.A, v));
        } else {
            Result r;
            if constexpr (Operation < 2)
                r = alu::chip::Add(s.A, v, Operation == 1 && (f & FlagCY) != 0);
            else if constexpr (Operation < 4)
                r = alu::chip::Subtract(s.A, v, Operation == 3 && (f & FlagCY) != 0);
            else if constexpr (Operation == 4)
                r = alu::chip::And(s.A, v);
            else if constexpr (Operation == 5)
                r = alu::chip::Xor(s.A, v);
            else
                r = alu::chip::Or(s.A, v);
            s.A = r.Value;
            Store(s, r.F);
        }
    } else if constexpr (Operation == 7) { // CMP
        Store(s, alu::Compare(s.A, v, f));
    } else {
        Result r;
        if constexpr (Operation == 0)
            r = alu::Add(s.A, v, false, f);
        else if constexpr (Operation == 1)
            r = alu::Add(s.A, v, (f & FlagCY) != 0, f);
        else if constexpr (Operation == 2)
            r = alu::Subtract(s.A, v, false, f);
        else if constexpr (Operation == 3)
            r = alu::Subtract(s.A, v, (f & FlagCY) != 0, f);
        else if constexpr (Operation == 4)
            r = alu::And(s.A, v, f);
        else if constexpr (Operation == 5)
            r = alu::Xor(s.A, v, f);
        else
            r = alu::Or(s.A, v, f);
        s.A = r.Value;
        Store(s, r.F);
    }
}

template <class S> PELMORA_INLINE void Accumulate(S& s, Result r) {
    s.A = r.Value;
    Store(s, r.F);
}

template <class S> PELMORA_INLINE void Push(S& s, std::uint16_t v) {
    s.Memory[Wrap(s.SP - 2)] = static_cast<std::uint8_t>(v);
    s.Memory[Wrap(s.SP - 1)] = static_cast<std::uint8_t>(v >> 8);
    s.SP = Wrap(s.SP - 2);
}

template <class S> PELMORA_INLINE void DoCall(S& s) {
    const std::uint16_t back = Wrap(s.PC + 3);
    s.Memory[Wrap(s.SP - 1)] = static_cast<std::uint8_t>(back >> 8);
    s.Memory[Wrap(s.SP - 2)] = static_cast<std::uint8_t>(back);
    s.SP = Wrap(s.SP - 2);
    // The target is read after the pushes: when they land on the operand
    // bytes, the pushed return address is where the call goes.
    s.PC = D16(s);
}

template <class S> PELMORA_INLINE void DoReturn(S& s) {
    s.PC = Word(s, s.SP);
    s.SP = Wrap(s.SP + 2);
}

template <unsigned Op> [[maybe_unused]] constexpr bool Always = true;

// RET and the conditional returns: what Step Out watches.
constexpr bool IsReturn(unsigned op) {
    return op == 0xC9 || (op & 0xC7) == 0xC0;
}

// Everything but the branches; Step advances PC and adds T-states.
template <class Set, unsigned Op, class S> PELMORA_INLINE void Perform(S& s) {
    constexpr int ddd = (Op >> 3) & 7;
    constexpr int sss = Op & 7;
    constexpr int pp = (Op >> 4) & 3;

    if constexpr (Op == 0x76) {
        s.Halted = true;
    } else if constexpr ((Op & 0xC0) == 0x40) { // MOV: the source is read first
        Put<ddd>(s, Get<sss>(s));
    } else if constexpr ((Op & 0xC0) == 0x80) {
        Alu<Set, ddd>(s, Get<sss>(s));
    } else if constexpr ((Op & 0xC7) == 0xC6) {
        Alu<Set, ddd>(s, D8(s));
    } else if constexpr ((Op & 0xC7) == 0x06) { // MVI
        Put<ddd>(s, D8(s));
    } else if constexpr ((Op & 0xC7) == 0x04) { // INR
        const std::uint8_t before = Bump<ddd, 1>(s);
        Store(s, Set::Chip ? alu::chip::Increment(before, FlagsOf(s)).F
                           : alu::Increment(before, FlagsOf(s)).F);
    } else if constexpr ((Op & 0xC7) == 0x05) { // DCR
        const std::uint8_t before = Bump<ddd, -1>(s);
        Store(s, Set::Chip ? alu::chip::Decrement(before, FlagsOf(s)).F
                           : alu::Decrement(before, FlagsOf(s)).F);
    } else if constexpr ((Op & 0xCF) == 0x01) { // LXI
        PutPair<pp>(s, D16(s));
    } else if constexpr ((Op & 0xCF) == 0x03) { // INX
        if constexpr (Set::Chip) {
            const alu::chip::PairResult16 r = alu::chip::IncrementPair(GetPair<pp>(s), FlagsOf(s));
            PutPair<pp>(s, r.Value);
            Store(s, r.F);
        } else {
            PutPair<pp>(s, Wrap(GetPair<pp>(s) + 1));
        }
    } else if constexpr ((Op & 0xCF) == 0x0B) { // DCX
        if constexpr (Set::Chip) {
            const alu::chip::PairResult16 r = alu::chip::DecrementPair(GetPair<pp>(s), FlagsOf(s));
            PutPair<pp>(s, r.Value);
            Store(s, r.F);
        } else {
            PutPair<pp>(s, Wrap(GetPair<pp>(s) - 1));
        }
    } else if constexpr ((Op & 0xCF) == 0x09) { // DAD
        const std::uint16_t hl = HL(s);
        const std::uint16_t v = GetPair<pp>(s);
        const alu::PairResult r = alu::DoubleAdd(hl, v);
        PutPair<2>(s, r.Value);
        if constexpr (Set::Chip)
            Store(s, alu::chip::DoubleAddFlags(hl, v, FlagsOf(s)));
        else
            Store(s, alu::WithCarryFlag(FlagsOf(s), r.CY));
    } else if constexpr ((Op & 0xCF) == 0xC5) { // PUSH
        if constexpr (pp == 3)
            Push(s, static_cast<std::uint16_t>(s.A << 8 | FlagsOf(s)));
        else
            Push(s, GetPair<pp>(s));
    } else if constexpr ((Op & 0xCF) == 0xC1) { // POP
        const std::uint16_t v = Word(s, s.SP);
        if constexpr (pp == 3) {
            s.A = static_cast<std::uint8_t>(v >> 8);
            const auto byte = static_cast<std::uint8_t>(v);
            Store(s, Set::Chip ? alu::chip::FromFlagByte(byte) : alu::FromFlagByte(byte));
        } else {
            PutPair<pp>(s, v);
        }
        s.SP = Wrap(s.SP + 2);
    } else if constexpr (Op == 0x00) { // NOP
    } else if constexpr (Op == 0x02) { // STAX B
        s.Memory[GetPair<0>(s)] = s.A;
    } else if constexpr (Op == 0x12) { // STAX D
        s.Memory[GetPair<1>(s)] = s.A;
    } else if constexpr (Op == 0x0A) { // LDAX B
        s.A = s.Memory[GetPair<0>(s)];
    } else if constexpr (Op == 0x1A) { // LDAX D
        s.A = s.Memory[GetPair<1>(s)];
    } else if constexpr (Op == 0x22) { // SHLD
        const std::uint16_t at = D16(s);
        s.Memory[at] = Get<RegL>(s);
        s.Memory[Wrap(at + 1)] = Get<RegH>(s);
    } else if constexpr (Op == 0x2A) { // LHLD
        PutPair<2>(s, Word(s, D16(s)));
    } else if constexpr (Op == 0x32) { // STA
        s.Memory[D16(s)] = s.A;
    } else if constexpr (Op == 0x3A) { // LDA
        s.A = s.Memory[D16(s)];
    } else if constexpr (Op == 0x07) {
        Accumulate(s, alu::RotateLeft(s.A, FlagsOf(s)));
    } else if constexpr (Op == 0x0F) {
        Accumulate(s, alu::RotateRight(s.A, FlagsOf(s)));
    } else if constexpr (Op == 0x17) {
        Accumulate(s, alu::RotateLeftThroughCarry(s.A, FlagsOf(s)));
    } else if constexpr (Op == 0x1F) {
        Accumulate(s, alu::RotateRightThroughCarry(s.A, FlagsOf(s)));
    } else if constexpr (Op == 0x27) {
        Accumulate(s, Set::Chip ? alu::chip::DecimalAdjust(s.A, FlagsOf(s))
                                : alu::DecimalAdjust(s.A, FlagsOf(s)));
    } else if constexpr (Op == 0x2F) { // CMA
        s.A = static_cast<std::uint8_t>(~s.A);
    } else if constexpr (Op == 0x37) { // STC
        Store(s, alu::SetCarry(FlagsOf(s)));
    } else if constexpr (Op == 0x3F) { // CMC
        Store(s, alu::ComplementCarry(FlagsOf(s)));
    } else if constexpr (Op == 0xD3) { // OUT
        PortOut(s, D8(s), s.A);
    } else if constexpr (Op == 0xDB) { // IN
        s.A = PortIn(s, D8(s));
    } else if constexpr (Op == 0xE3) { // XTHL
        const std::uint16_t top = Word(s, s.SP);
        s.Memory[s.SP] = Get<RegL>(s);
        s.Memory[Wrap(s.SP + 1)] = Get<RegH>(s);
        PutPair<2>(s, top);
    } else if constexpr (Op == 0xEB) { // XCHG
        const std::uint16_t de = GetPair<1>(s);
        PutPair<1>(s, HL(s));
        PutPair<2>(s, de);
    } else if constexpr (Op == 0xF9) { // SPHL
        s.SP = HL(s);
    } else if constexpr (Op == 0x20) { // RIM: SID, pending 7.5 6.5 5.5, IE, masks 7.5 6.5 5.5
        const InterruptState& i = IntOf(s);
        // IE reads as set from the EI on, though it lets nothing in before
        // the instruction after EI has run.
        s.A = static_cast<std::uint8_t>(
            BoolToBit(i.SID) << 7 | BoolToBit(i.Latch75) << 6 | BoolToBit(i.Level65) << 5 |
            BoolToBit(i.Level55) << 4 | BoolToBit(i.IE || i.EnablePending) << 3 |
            BoolToBit(i.M75) << 2 | BoolToBit(i.M65) << 1 | BoolToBit(i.M55));
    } else if constexpr (Op == 0x30) { // SIM: SOD SOE - R7.5 MSE M7.5 M6.5 M5.5
        InterruptState& i = IntOf(s);
        const std::uint8_t v = s.A;
        if ((v & 0x08) != 0) {
            i.M75 = (v & 0x04) != 0;
            i.M65 = (v & 0x02) != 0;
            i.M55 = (v & 0x01) != 0;
        }
        if ((v & 0x10) != 0)
            i.Latch75 = false;
        if ((v & 0x40) != 0)
            i.SOD = (v & 0x80) != 0;
    } else if constexpr (Op == 0xF3) { // DI
        IntOf(s).IE = false;
        IntOf(s).EnablePending = false;
    } else if constexpr (Op == 0xFB) { // EI: IE follows the next instruction (Executor.cpp)
        IntOf(s).EnablePending = true;
    } else if constexpr (Set::Chip && Op == 0x08) { // DSUB
        const alu::chip::PairResult16 r = alu::chip::DoubleSubtract(HL(s), GetPair<0>(s));
        PutPair<2>(s, r.Value);
        Store(s, r.F);
    } else if constexpr (Set::Chip && Op == 0x10) { // ARHL
        const alu::chip::PairResult16 r = alu::chip::ShiftRightHL(HL(s), FlagsOf(s));
        PutPair<2>(s, r.Value);
        Store(s, r.F);
    } else if constexpr (Set::Chip && Op == 0x18) { // RDEL
        const alu::chip::PairResult16 r = alu::chip::RotateDELeft(GetPair<1>(s), FlagsOf(s));
        PutPair<1>(s, r.Value);
        Store(s, r.F);
    } else if constexpr (Set::Chip && Op == 0x28) { // LDHI d8
        PutPair<1>(s, Wrap(HL(s) + D8(s)));
    } else if constexpr (Set::Chip && Op == 0x38) { // LDSI d8
        PutPair<1>(s, Wrap(s.SP + D8(s)));
    } else if constexpr (Set::Chip && Op == 0xD9) { // SHLX
        const std::uint16_t at = GetPair<1>(s);
        s.Memory[at] = Get<RegL>(s);
        s.Memory[Wrap(at + 1)] = Get<RegH>(s);
    } else if constexpr (Set::Chip && Op == 0xED) { // LHLX
        PutPair<2>(s, Word(s, GetPair<1>(s)));
    } else {
        static_assert(!Always<Op>, "an implemented opcode without a handler");
    }
}

// One whole instruction of the set: perform, set PC, add T-states.
template <class Set, unsigned Op, class S> PELMORA_INLINE void Step(S& s) {
    constexpr OpcodeInfo info = Set::Info(Op);
    constexpr int cond = (Op >> 3) & 7;

    if constexpr (!info.Implemented) {
        // Not even PC or TStates move: a run that reaches it repeats it. It
        // still counts as a step where steps are counted.
        Spend(s, 0);
    } else if constexpr (Set::Chip && (Op == 0xCB || Op == 0xDD || Op == 0xFD)) {
        // RSTV: RST to 0040h when V is set; JNK, JK: jump on K clear, set.
        const std::uint8_t f = FlagsOf(s);
        const bool taken = Op == 0xCB ? (f & FlagV) != 0 : ((f & FlagK) != 0) == (Op == 0xFD);
        if (!taken) {
            s.PC = Wrap(s.PC + info.Length);
            Spend(s, info.TStatesNotTaken);
        } else {
            if constexpr (Op == 0xCB) {
                Push(s, Wrap(s.PC + 1));
                s.PC = 0x0040;
            } else {
                s.PC = D16(s);
            }
            Spend(s, info.TStates);
        }
    } else if constexpr (info.Conditional()) {
        if (Holds<cond>(s)) {
            if constexpr ((Op & 0x07) == 0x00)
                DoReturn(s);
            else if constexpr ((Op & 0x07) == 0x02)
                s.PC = D16(s);
            else
                DoCall(s);
            Spend(s, info.TStates);
        } else {
            s.PC = Wrap(s.PC + info.Length);
            Spend(s, info.TStatesNotTaken);
        }
    } else if constexpr (Set::Full && (Op & 0xC7) == 0xC7) { // RST n: a one-byte CALL n*8
        Push(s, Wrap(s.PC + 1));
        s.PC = Op & 0x38;
        Spend(s, info.TStates);
    } else if constexpr (Op == 0xC3) { // JMP
        s.PC = D16(s);
        Spend(s, info.TStates);
    } else if constexpr (Op == 0xCD) { // CALL
        DoCall(s);
        Spend(s, info.TStates);
    } else if constexpr (Op == 0xC9) { // RET
        DoReturn(s);
        Spend(s, info.TStates);
    } else if constexpr (Op == 0xE9) { // PCHL
        s.PC = HL(s);
        Spend(s, info.TStates);
    } else if constexpr (Op == 0x76) { // HLT: PC stays on it
        Perform<Set, Op>(s);
        Spend(s, info.TStates);
    } else {
        Perform<Set, Op>(s);
        s.PC = Wrap(s.PC + info.Length);
        Spend(s, info.TStates);
    }
}

#undef PELMORA_INLINE

} // namespace pelmora::instructions

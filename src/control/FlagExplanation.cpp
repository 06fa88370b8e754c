// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/FlagExplanation.h"

#include "control/InstructionText.h"
#include "processor/Alu.h"
#include "processor/Executor.h"
#include "processor/InstructionSet.h"
#include "processor/OpcodeDescription.h"
#include "processor/OpcodeTable.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

namespace pelmora {

namespace {

using alu::Reason;
using alu::Rule;

// Pads with zeros to at least the given number of digits and prints more when the value needs
// them, so callers mask first or choose a wide enough count: 5 with two digits gives "05", 1A3h
// with two digits gives "1A3".
std::string Hex(unsigned value, int digits) {
    char text[12];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// The mask reduces negative differences modulo 256 as an 8-bit register would: 10h - 20h arrives
// as FFFFFFF0h and prints as "F0".
std::string Byte(unsigned value) {
    return Hex(value & 0xFF, 2);
}

std::string Word(unsigned value) {
    return Hex(value & 0xFFFF, 4);
}

// An unreduced sum: as a byte (or a pair) while it fits, else with an h.
std::string Sum8(int value) {
    // 2Ch prints as "2C" and 12Ch as "12Ch"; the trailing h marks a value that no longer fits the
    // register.
    return value > 0xFF ? Hex(static_cast<unsigned>(value), 3) + "h" : Byte(value);
}
std::string Sum16(int value) {
    return value > 0xFFFF ? Hex(static_cast<unsigned>(value), 5) + "h" : Word(value);
}

// A sum of low digits: one digit while below ten, else two with an h.
std::string LowSum(int value) {
    // The value is decimal up to here but printed in hex: 9 gives "9", 12 gives "0Ch" and 17 gives
    // "11h".
    return value < 10 ? Hex(static_cast<unsigned>(value), 1)
                      : Hex(static_cast<unsigned>(value), 2) + "h";
}

std::string Digit(unsigned value) {
    return Hex(value & 0x0F, 1);
}

std::string Bit(bool on) {
    return on ? "1" : "0";
}

// Maps a flag to its index in ExplainedFlagOrder, the index shared by Recorder::Flags and
// FlagExplanation::Parts. A flag missing from that order gets slot 0 and so lands on the first
// listed flag; pass only listed ones.
std::size_t SlotOf(std::uint8_t flag) {
    for (std::size_t i = 0; i < ExplainedFlagOrder.size(); ++i) {
        if (ExplainedFlagOrder[i] == flag) {
            return i;
        }
    }
    return 0;
}

// Whatever is not S, Z, AC or P is named CY, so V and K must not be passed here; ExplainKV writes
// their names itself.
const char* FlagName(std::uint8_t flag) {
    switch (flag) {
    case FlagS:
        return "S";
    case FlagZ:
        return "Z";
    case FlagAC:
        return "AC";
    case FlagP:
        return "P";
    default:
        return "CY";
    }
}

// Hears what the ALU decided, flag by flag, and DAA's two steps.
struct Recorder {
    // One slot per entry of ExplainedFlagOrder, so the size must keep up with it. A slot left
    // empty means the ALU reported nothing for that flag, and its part then stays "unchanged".
    std::array<std::optional<Reason>, 5> Flags;
    std::optional<Reason> LowStep, HighStep;

    // The ALU calls this once per reason. The DAA steps are picked out by rule before the flag is
    // looked at, since they describe an adjustment and would otherwise overwrite a flag's slot. A
    // second reason for the same flag replaces the first.
    void operator()(const Reason& r) {
        if (r.By == Rule::LowStep) {
            LowStep = r;
        } else if (r.By == Rule::HighStep) {
            HighStep = r;
        } else {
            Flags[SlotOf(r.Flag)] = r;
        }
    }
    bool Decided(std::uint8_t flag) const { return Flags[SlotOf(flag)].has_value(); }
    // Dereferences the slot without a test, so it may be called only after an ALU operation that
    // reports this flag. The callers below use it for CY after adding, comparing and DAD.
    const Reason& Of(std::uint8_t flag) const { return *Flags[SlotOf(flag)]; }
};

// What the words of a part need beyond the reason.
struct Wording {
    std::string_view Mnemonic;
    bool CarryIn = false;   // ADC, ACI, SBB, SBI: the carry or borrow taken in is shown
    bool CarryKept = false; // DAA's high step with CY set
};

// Turns one reason into text such as "CY=1 borrow, 10 < 20". The rule decides which fields of the
// reason are read and how: X and Y are operands for a borrow, but a byte and a bit number for a
// rotate.
std::string Words(const Reason& r, const Wording& w) {
    std::string t = FlagName(r.Flag);
    t += r.Value ? "=1 " : "=0 ";
    // Empty unless the instruction takes the carry in, so that ADD and SUB don't mention a CY they
    // ignore.
    const std::string in = w.CarryIn ? " + CY " + Bit(r.In != 0) : "";
    switch (r.By) {
    case Rule::SignBit:
        t += r.Value ? "bit 7 set" : "bit 7 clear";
        break;
    case Rule::ZeroValue:
        t += r.Value ? "result 0" : "result not 0";
        break;
    case Rule::EvenBits:
        t += r.Value ? "even number of 1 bits" : "odd number of 1 bits";
        break;
    case Rule::CarryOut:
        // DAA counts a set CY as 256 of the sum it adjusts, so it stays set.
        t += w.CarryKept ? "was set, stays set"
             : r.Value   ? "carry out of bit 7"
                         : "no carry out of bit 7";
        break;
    case Rule::Borrow:
        // The carry in belongs on the right of the comparison: for SBB, 20 - 20 with CY set
        // borrows because 20 < 20 + CY 1, which the bare operands would not show.
        t += r.Value ? "borrow, " + Byte(r.X) + " < " : "no borrow, " + Byte(r.X) + " ≥ ";
        t += Byte(r.Y) + in;
        break;
    case Rule::LowDigits:
        t += "low digits " + Digit(r.X) + " + " + Digit(r.Y) + in + " = " + LowSum(r.Sum);
        // The 10 is hexadecimal, that is sixteen, the point where bit 3 carries: 9 + 8 = 11h is ≥
        // 10, while 9 + 3 = 0Ch is < 10. The sign follows the ALU's decision, not the printed sum.
        t += r.Value ? " ≥ 10" : " < 10";
        break;
    case Rule::Cleared:
        t += "always cleared by ";
        t += w.Mnemonic;
        break;
    case Rule::RotatedOut:
        t += "bit " + std::to_string(r.Y) + " of " + Byte(r.X) + " rotated out";
        break;
    case Rule::PairCarry:
        t += r.Value ? "carry out of bit 15" : "no carry out of bit 15";
        break;
    case Rule::Set:
        t += "set by STC";
        break;
    case Rule::Complemented:
        t += "complement of " + Bit(r.In != 0);
        break;
    case Rule::FromByte:
        t += "bit " + std::to_string(r.Y) + " of " + Byte(r.X);
        break;
    // No words are needed: Recorder keeps these two out of the flag slots, and DecimalSteps
    // describes them.
    case Rule::LowStep:
    case Rule::HighStep:
        break;
    }
    return t;
}

// DAA's two steps, as the ALU took them.
std::string DecimalSteps(const Reason& low, const Reason& high, std::uint8_t result) {
    std::string cause;
    if ((low.In & alu::DaaLowDigit) != 0) {
        cause = "low digit " + Digit(low.X) + " > 9";
    }
    // Either condition is enough for the step; when both hold, both are named, as in "low digit B
    // > 9 and AC set".
    if ((low.In & alu::DaaAC) != 0) {
        cause += cause.empty() ? "AC set" : " and AC set";
    }
    std::string t = "step 1 (";
    if (low.Value) {
        t += cause + ") " + Byte(low.X) + " + 06 = " + Sum8(low.Y);
    } else {
        t += "low digit " + Digit(low.X) + " ≤ 9, AC clear) not applied";
    }
    // The string is reused, and without this the cause of step 1 would run into that of step 2.
    cause.clear();
    // The high step tests A as it came in (above 99); short of a carry out of
    // step 1 that is the same as its high digit after step 1 above 9.
    if ((high.In & alu::DaaHighDigit) != 0) {
        // After a carry out of step 1 the high digit misleads: FA + 06 = 100h has a high digit of
        // 0. The incoming A is named instead, "FA > 99".
        cause =
            high.X > 0xFF ? Byte(high.Y) + " > 99" : "high digit " + Digit(high.X >> 4) + " > 9";
    }
    const bool carry = (high.In & alu::DaaCY) != 0;
    if (carry) {
        cause += cause.empty() ? "CY set" : " and CY set";
    }
    t += ", step 2 (";
    if (high.Value) {
        // Sum counts a set CY as 256 (it keeps CY set); the digits added are the rest.
        t += cause + ") " + Sum8(high.X) + " + 60 = " + Sum8(high.Sum - (carry ? 256 : 0));
    } else {
        t += "high digit " + Digit(high.X >> 4) + " ≤ 9, CY clear) not applied";
    }
    return t + ", A = " + Byte(result);
}

} // namespace

// V and K have fields of their own and must be tested first, because SlotOf would send a flag it
// doesn't find to slot 0. The reference points into this object and lives no longer than it does.
const std::string& FlagExplanation::Part(std::uint8_t flag) const {
    return flag == FlagV ? PartV : flag == FlagK ? PartK : Parts[SlotOf(flag)];
}

// Joins the summary and the parts with semicolons, the listed flags first, then V and K. When
// nothing changes the summary stands alone, since it already says "flags unchanged".
std::string FlagExplanation::Line() const {
    std::string line = Summary;
    if (ChangesFlags) {
        for (const std::string& part : Parts) {
            line += "; ";
            line += part;
        }
        // ExplainKV fills both parts, even if only with "unchanged"; an explanation that did not
        // pass through it can leave them empty, and then they are left out.
        for (const std::string* part : {&PartV, &PartK}) {
            if (!part->empty()) {
                line += "; ";
                line += *part;
            }
        }
    }
    return line;
}

namespace {

// V's and K's parts by the chip's rules: V the signed overflow of the
// arithmetic, K = V xor S after it, or after INX and DCX the pair's wrap.
void ExplainKV(const MachineState& m, const MachineState& after, FlagExplanation& e) {
    const std::uint8_t op = m.Memory[m.PC];
    // The cast wraps the address, so an opcode at FFFF has its operand at 0000.
    const std::uint8_t d8 = m.Memory[static_cast<std::uint16_t>(m.PC + 1)];
    const auto reg = [&m](int code) -> std::uint8_t {
        constexpr std::uint8_t MachineState::*regs[] = {
            &MachineState::B, &MachineState::C, &MachineState::D, &MachineState::E,
            &MachineState::H, &MachineState::L, nullptr,          &MachineState::A};
        // The M test must come before the lookup: its table entry is a null member pointer, and
        // reading through it would be undefined.
        return code == RegM ? m.Memory[m.HL()] : m.*regs[code];
    };
    const auto named = [](const char* flag, bool on, const std::string& why) {
        return std::string(flag) + (on ? "=1 " : "=0 ") + why;
    };
    // The verdict is taken from after.V; the sum is only shown beside it and is not used to
    // compute the flag.
    const auto overflow = [&](const std::string& what, const std::string& sum) {
        return named("V", after.V,
                     (after.V ? "signed overflow" : "no signed overflow") + what + " (" + sum +
                         ")");
    };
    std::string v; // empty: V unchanged, and K is V xor S unless said
    std::string k;
    // 80 to BF are the register forms; C6, CE, D6 and so on up to FE are the immediate ones. In
    // both, bits 3 to 5 select the operation: 0 ADD, 1 ADC, 2 SUB, 3 SBB, 4 AND, 5 XOR, 6 OR, 7
    // compare.
    const bool alu = (op & 0xC0) == 0x80 || (op & 0xC7) == 0xC6;
    if (alu) {
        const int operation = op >> 3 & 7;
        const std::uint8_t x = (op & 0xC0) == 0x80 ? reg(op & 7) : d8;
        const bool withCarry = operation == 1 || operation == 3;
        const std::string carry = withCarry ? " CY " + Bit(m.CY) : "";
        if (operation < 2) {
            // The sum is cut to a byte so that the sign change is visible: ADC with A = 7F,
            // operand 00 and CY set reads "7F + 00 + CY 1 = 80".
            v = overflow("", Byte(m.A) + " + " + Byte(x) + (withCarry ? " +" + carry : "") + " = " +
                                 Byte(m.A + x + (withCarry && m.CY ? 1 : 0)));
        } else if (operation == 2 || operation == 3 || operation == 7) {
            v = overflow("", Byte(m.A) + " - " + Byte(x) + (withCarry ? " -" + carry : "") + " = " +
                                 Byte(m.A - x - (withCarry && m.CY ? 1 : 0)));
        } else {
            v = named("V", after.V, "always cleared by " + std::string(Describe(op).Mnemonic));
        }
    } else if ((op & 0xC6) == 0x04) { // INR, DCR
        const std::uint8_t x = reg(op >> 3 & 7);
        const bool up = (op & 1) == 0;
        v = overflow("", Byte(x) + (up ? " + 1 = " : " - 1 = ") + Byte(up ? x + 1 : x - 1));
    } else if ((op & 0xCF) == 0x09) { // DAD
        const std::uint16_t pair = m.GetRegPair(op >> 4 & 3, false);
        v = overflow(" of the 16-bit sum", Word(m.HL()) + " + " + Word(pair) + " = " +
                                               Word(static_cast<unsigned>(m.HL() + pair)));
    } else if (op == 0x27) { // DAA: the correction is added as ADD adds
        // Recovers what DAA added from A before and after, modulo 256: 9B becoming 01 gives 66,
        // whether one step or both contributed.
        const unsigned correction = static_cast<unsigned>(after.A - m.A) & 0xFF;
        v = overflow(" adding the correction",
                     Byte(m.A) + " + " + Byte(correction) + " = " + Byte(after.A));
    } else if (op == 0x08) { // DSUB: V of its second step, H - B with the borrow
        // The low bytes are subtracted first, and their borrow goes into the high bytes: with HL =
        // 1000 and BC = 0001, L < C gives borrow 1, and 10 - 00 - 1 = 0F.
        const bool borrow = m.L < m.C;
        v = overflow(" of H - B", Byte(m.H) + " - " + Byte(m.B) + " - borrow " + Bit(borrow) +
                                      " = " + Byte(m.H - m.B - (borrow ? 1 : 0)));
    } else if ((op & 0xC7) == 0x03) { // INX, DCX
        const std::uint16_t before = m.GetRegPair(op >> 4 & 3, false);
        const bool up = (op & 0x08) == 0;
        // The cast makes the wrap visible: INX on FFFF gives 0000, DCX on 0000 gives FFFF. Only k
        // is set in this branch, so V is reported as unchanged.
        const auto next = static_cast<std::uint16_t>(up ? before + 1 : before - 1);
        const std::string move = " " + Word(before) + " to " + Word(next);
        k = named("K", after.K,
                  std::string(up ? "INX" : "DCX") + (after.K ? " wrapped" : " did not wrap") +
                      move);
    } else if (op == 0xF1) { // POP PSW
        // Both flags are loaded from the stacked byte. Setting k as well as v keeps the general V
        // xor S wording below from replacing it.
        const std::uint8_t flags = m.Memory[m.SP];
        v = named("V", after.V, "bit 1 of " + Byte(flags));
        k = named("K", after.K, "bit 5 of " + Byte(flags));
    }
    // Any branch that worded V but not K falls under the general rule: V = 1 and S = 0 give "K=1 V
    // xor S (1 xor 0)".
    if (!v.empty() && k.empty())
        k = named("K", after.K,
                  std::string("V xor S (") + Bit(after.V) + " xor " + Bit(after.S) + ")");
    e.PartV = v.empty() ? "V unchanged" : v;
    e.PartK = k.empty() ? "K unchanged" : k;
    if (!v.empty() || !k.empty())
        e.ChangesFlags = true;
}

// The chip model's explanation: the flags as its rules leave them (the
// instruction run on a copy of the registers), each worded by its own rule;
// AC as the carry out of bit 3, with the low digits added in decimal
// ("AC=1 carry out of bit 3 (9 + 8 = 17)").
FlagExplanation ExplainChip(const MachineState& m, FlagExplanation e) {
    const std::uint8_t op = m.Memory[m.PC];
    const std::uint8_t f = m.GetFlags();
    // Running on a copy keeps m's registers as they were, so the operands and the old flags can
    // still be read after the execution.
    auto after = std::make_unique<MachineState>(m);
    // Only the copy is cleared, so the instruction doesn't start out from a halted state and m
    // keeps its own Halted.
    after->Halted = false;
    ExecuteInstruction(*after);
    e.FlagsAfter = after->GetFlags();
    const OpcodeDescription& d = Describe(op);
    // The operand of an 8-bit operation on A, and whether it is a subtraction.
    const auto reg = [&m](int code) -> std::uint8_t {
        switch (code) {
        case RegB:
            return m.B;
        case RegC:
            return m.C;
        case RegD:
            return m.D;
        case RegE:
            return m.E;
        case RegH:
            return m.H;
        case RegL:
            return m.L;
        case RegM:
            return m.Memory[m.HL()];
        default:
            return m.A;
        }
    };
    std::string ac;
    // The left operand: the register named in bits 3 to 5 for INR and DCR, A for the rest.
    const std::uint8_t x = (op & 0xC6) == 0x04 ? reg(op >> 3 & 7) : m.A;
    const bool alu = (op & 0xC0) == 0x80 || (op & 0xC7) == 0xC6;
    const int operation = op >> 3 & 7;
    // For opcodes outside the 8-bit operations this is just the byte after the opcode; it is used
    // only where alu holds.
    const std::uint8_t v =
        (op & 0xC0) == 0x80 ? reg(op & 7) : m.Memory[static_cast<std::uint16_t>(m.PC + 1)];
    const bool carryIn = (operation == 1 || operation == 3) && m.CY;
    const auto digits = [](int a, int b, int c) {
        std::string t = std::to_string(a) + " + " + std::to_string(b);
        if (c != 0)
            t += " + 1";
        return t + " = " + std::to_string(a + b + c);
    };
    // Only the wording is chosen here; the value of AC comes from the executed copy. Subtraction
    // is shown as adding the complement plus 1, and a borrow in drops that 1: 3C - 15 gives 12 +
    // 10 + 1 = 23, past 15, so bit 3 carries. DCR adds 14 + 1, which carries for every low digit
    // but 0.
    if (alu && operation < 2)
        ac = "carry out of bit 3 (" + digits(x & 15, v & 15, carryIn ? 1 : 0) + ")";
    else if ((alu && (operation == 2 || operation == 3 || operation == 7)))
        ac = "carry out of bit 3 of A + the complement (" +
             digits(x & 15, ~v & 15, carryIn ? 0 : 1) + ")";
    else if ((op & 0xC7) == 0x04)
        ac = "carry out of bit 3 (" + digits(x & 15, 1, 0) + ")";
    else if ((op & 0xC7) == 0x05)
        ac =
            "carry out of bit 3 of the value + the complement of 1 (" + digits(x & 15, 14, 1) + ")";
    else if (alu && operation == 4)
        ac = "always set by ANA";
    else if (alu)
        ac = "always cleared by " + std::string(d.Mnemonic);
    else if (op == 0x27)
        ac = "carry out of bit 3 of the correction";
    else
        ac = "bit 4 of the flag byte";
    for (std::size_t i = 0; i < ExplainedFlagOrder.size(); ++i) {
        const std::uint8_t flag = ExplainedFlagOrder[i];
        const bool was = (f & flag) != 0;
        const bool now = (e.FlagsAfter & flag) != 0;
        // A flag is skipped only if the opcode's description doesn't list it and its value stayed
        // the same. A listed flag is explained even when it ends up with its old value.
        if ((d.Flags & flag) == 0 && was == now)
            continue; // "unchanged", as the parts start
        std::string t = std::string(FlagName(flag)) + (now ? "=1 " : "=0 ");
        switch (flag) {
        case FlagZ:
            t += now ? "result 0" : "result not 0";
            break;
        case FlagS:
            t += now ? "bit 7 set" : "bit 7 clear";
            break;
        case FlagP:
            t += now ? "even number of 1 bits" : "odd number of 1 bits";
            break;
        case FlagAC:
            t += ac;
            break;
        default:
            // The order matters: compare is operation 7 and must be caught as a subtraction before
            // the test for 4 and above, which is meant for the logical operations. Instructions
            // outside these groups get a plain "set" or "clear".
            t += alu && operation < 2 ? (now ? "carry out of bit 7" : "no carry out of bit 7")
                 : alu && (operation == 2 || operation == 3 || operation == 7)
                     ? (now ? "borrow" : "no borrow")
                 : alu && operation >= 4 ? "always cleared by " + std::string(d.Mnemonic)
                 : now                   ? "set"
                                         : "clear";
            break;
        }
        e.Parts[i] = t;
        e.ChangesFlags = true;
    }
    // Must run before the summary is finished: INX may change K alone, and ChangesFlags has to be
    // set by then or the summary would claim "flags unchanged".
    ExplainKV(m, *after, e);
    const auto bit = [](bool on) { return on ? '1' : '0'; };
    e.Summary = e.Instruction + ": K=" + bit(after->K) + " V=" + bit(after->V);
    if (!e.ChangesFlags)
        e.Summary += "; flags unchanged";
    return e;
}

} // namespace

// Explains the instruction at PC before it runs, without changing m. The flags start out as
// unchanged; then either the chip path executes a copy, or the code below repeats the operation
// through the ALU functions with a Recorder listening, and the recorded reasons become the parts.
FlagExplanation ExplainInstruction(const MachineState& m) {
    const std::uint8_t op = m.Memory[m.PC];
    const std::uint8_t low = m.Memory[static_cast<std::uint16_t>(m.PC + 1)];
    const std::uint8_t high = m.Memory[static_cast<std::uint16_t>(m.PC + 2)];
    const std::uint8_t f = m.GetFlags();

    FlagExplanation e;
    e.FlagsAfter = f;
    // Every part gets a text here, so the later code has to replace only those of flags that were
    // decided.
    for (std::size_t i = 0; i < ExplainedFlagOrder.size(); ++i) {
        e.Parts[i] = std::string(FlagName(ExplainedFlagOrder[i])) + " unchanged";
    }
    // Leaves before any decoding, so an unimplemented opcode is not described by the bit patterns
    // it happens to match.
    if (!InfoFor(m.Int, op).Implemented) {
        e.Instruction = "opcode " + Byte(op);
        e.Summary = e.Instruction + ", not implemented: flags unchanged";
        return e;
    }
    e.Instruction = InstructionText(op, low, high, m.Int.Full, m.Int.Chip);
    if (m.Int.Chip)
        return ExplainChip(m, std::move(e));
    // Mnemonic is a view into e.Instruction, which must not be changed while wording is in use. If
    // there is no space, find returns npos and the view covers the whole text.
    Wording wording{std::string_view(e.Instruction).substr(0, e.Instruction.find(' '))};

    // Register code 6 is M, the byte at HL.
    const auto reg = [&m](int code) -> std::uint8_t {
        constexpr std::uint8_t MachineState::*regs[] = {
            &MachineState::B, &MachineState::C, &MachineState::D, &MachineState::E,
            &MachineState::H, &MachineState::L, nullptr,          &MachineState::A};
        return code == RegM ? m.Memory[m.HL()] : m.*regs[code];
    };

    Recorder why;
    const std::string a = Byte(m.A);
    std::string what; // the summary after the instruction
    if (op == 0x76) {
        // HLT
    } else if ((op & 0xC0) == 0x80 || (op & 0xC7) == 0xC6) { // ALU r, ALU d8
        const int operation = (op >> 3) & 7;
        const std::uint8_t v = (op & 0xC0) == 0x80 ? reg(op & 7) : low;
        const std::string x = Byte(v);
        const bool c = m.CY;
        // Starts from the unchanged A and flags; compare replaces only the flags.
        alu::Result r{m.A, f};
        switch (operation) {
        case 0: // ADD
        case 1: // ADC
            wording.CarryIn = operation == 1;
            r = alu::Add(m.A, v, wording.CarryIn && c, f, &why);
            // The sum comes from the reason recorded for CY, so Add has to run first. It is
            // unreduced, unlike r.Value: F0 + 20 reads "110h, A = 10".
            what = a + " + " + x + (wording.CarryIn ? " + CY " + Bit(c) : "") + " = " +
                   Sum8(why.Of(FlagCY).Sum) + ", A = " + Byte(r.Value);
            break;
        case 2: // SUB
        case 3: // SBB
            wording.CarryIn = operation == 3;
            r = alu::Subtract(m.A, v, wording.CarryIn && c, f, &why);
            what =
                a + " - " + x + (wording.CarryIn ? " - CY " + Bit(c) : "") + " = " + Byte(r.Value);
            break;
        case 4:
            r = alu::And(m.A, v, f, &why);
            what = a + " AND " + x + " = " + Byte(r.Value);
            break;
        case 5:
            r = alu::Xor(m.A, v, f, &why);
            what = a + " XOR " + x + " = " + Byte(r.Value);
            break;
        case 6:
            r = alu::Or(m.A, v, f, &why);
            what = a + " OR " + x + " = " + Byte(r.Value);
            break;
        default: // CMP: the flags of the subtraction, whose result is dropped
            // Compare returns only flags, so the difference is taken from the CY reason and
            // reduced to a byte: 10 - 20 shows as F0.
            r.F = alu::Compare(m.A, v, f, &why);
            what = a + " - " + x + " = " + Byte(static_cast<unsigned>(why.Of(FlagCY).Sum)) +
                   ", A stays " + a;
            break;
        }
        e.FlagsAfter = r.F;
    } else if ((op & 0xC6) == 0x04) { // INR, DCR
        const std::uint8_t v = reg((op >> 3) & 7);
        const bool up = (op & 1) == 0;
        const alu::Result r = up ? alu::Increment(v, f, &why) : alu::Decrement(v, f, &why);
        what = Byte(v) + (up ? " + 1 = " : " - 1 = ") + Byte(r.Value);
        e.FlagsAfter = r.F;
    } else if ((op & 0xCF) == 0x09) { // DAD
        constexpr const char* names[] = {"BC", "DE", "HL", "SP"};
        const int pair = (op >> 4) & 3;
        const std::uint16_t v = m.GetRegPair(pair, false); // pair 3 is SP
        const alu::PairResult r = alu::DoubleAdd(m.HL(), v, &why);
        // The sum keeps its 17th bit while HL does not: FFFF + 0001 reads "10000h, HL = 0000".
        what = "HL " + Word(m.HL()) + " + " + names[pair] + " " + Word(v) + " = " +
               Sum16(why.Of(FlagCY).Sum) + ", HL = " + Word(r.Value);
        // DoubleAdd hands back a carry rather than a flag byte; merging it into f preserves the
        // other flags.
        e.FlagsAfter = alu::WithCarryFlag(f, r.CY);
    } else if ((op & 0xE7) == 0x07) { // RLC, RRC, RAL, RAR
        // Bit 3 of the opcode gives the direction and bit 4 whether CY takes part in the rotation:
        // 17h has bit 3 clear and bit 4 set, so it rotates left through CY.
        const bool left = (op & 0x08) == 0;
        const bool through = (op & 0x10) != 0;
        const alu::Result r = op == 0x07   ? alu::RotateLeft(m.A, f, &why)
                              : op == 0x0F ? alu::RotateRight(m.A, f, &why)
                              : op == 0x17 ? alu::RotateLeftThroughCarry(m.A, f, &why)
                                           : alu::RotateRightThroughCarry(m.A, f, &why);
        what = a + (left ? " rotated left" : " rotated right") +
               (through ? " through CY " + Bit(m.CY) : "") + " = " + Byte(r.Value);
        e.FlagsAfter = r.F;
    } else if (op == 0x27) { // DAA
        const alu::Result r = alu::DecimalAdjust(m.A, f, &why);
        // Dereferences both steps unchecked and so relies on DecimalAdjust reporting each of them,
        // applied or not.
        what = DecimalSteps(*why.LowStep, *why.HighStep, r.Value);
        // Has to be set before the loop that calls Words, so that a CY kept by DAA is not worded
        // as a fresh carry.
        wording.CarryKept = (why.HighStep->In & alu::DaaCY) != 0;
        e.FlagsAfter = r.F;
    } else if (op == 0x37) {
        e.FlagsAfter = alu::SetCarry(f, &why);
        what = "CY set";
    } else if (op == 0x3F) {
        e.FlagsAfter = alu::ComplementCarry(f, &why);
        what = "CY complemented";
    } else if (op == 0xF1) { // POP PSW: A from SP + 1, the flag byte from SP
        const std::uint8_t flags = m.Memory[m.SP];
        e.FlagsAfter = alu::FromFlagByte(flags, &why);
        // The address wraps: with SP = FFFF, A comes from 0000.
        what = "A = " + Byte(m.Memory[static_cast<std::uint16_t>(m.SP + 1)]) + ", flag byte " +
               Byte(flags);
        if ((flags & ~FlagBits) != 0) {
            what += " (bits 1, 3 and 5 dropped)";
        }
    }

    // Being reported is what counts, not a different value: a flag the ALU set to what it already
    // was still gets its reason and sets ChangesFlags.
    for (std::size_t i = 0; i < ExplainedFlagOrder.size(); ++i) {
        if (why.Flags[i]) {
            e.Parts[i] = Words(*why.Flags[i], wording);
            e.ChangesFlags = true;
        }
    }
    e.Summary = e.Instruction;
    if (!what.empty()) {
        e.Summary += ": " + what;
    }
    if (!e.ChangesFlags) {
        // The separator depends on whether a description came before: a colon directly after the
        // instruction, a semicolon after the description.
        e.Summary += what.empty() ? ": flags unchanged" : "; flags unchanged";
    }
    return e;
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/BusCycles.h"

#include "control/InstructionText.h"
#include "processor/Interrupts.h"
#include "processor/OpcodeDescription.h"

#include <cstdio>

namespace pelmora {

namespace {

// The shift is done in int, so no bit of high is lost before the cast: Word(0x90, 0x3C) gives
// 903Ch.
std::uint16_t Word(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>(high << 8 | low);
}

// The cast wraps the sum round the 64 KiB space: FFFFh plus 1 gives 0000h, and 0000h minus 1 gives
// FFFFh. Addresses made here can therefore index Memory without a range check.
std::uint16_t Plus(std::uint16_t value, int delta) {
    return static_cast<std::uint16_t>(value + delta);
}

// Only the description's kinds are translated, so InterruptAcknowledge never comes from here;
// Acknowledge sets that one itself. BusIdle leaves the switch and shares the final return.
BusCycleKind KindOf(CycleKind kind) {
    switch (kind) {
    case CycleKind::OpcodeFetch:
        return BusCycleKind::OpcodeFetch;
    case CycleKind::MemoryRead:
        return BusCycleKind::MemoryRead;
    case CycleKind::MemoryWrite:
        return BusCycleKind::MemoryWrite;
    case CycleKind::IoRead:
        return BusCycleKind::IoRead;
    case CycleKind::IoWrite:
        return BusCycleKind::IoWrite;
    case CycleKind::BusIdle:
        break;
    }
    return BusCycleKind::BusIdle;
}

// Holds references to both states, so it must not outlive them; CyclesOfStep uses it only within
// its own call.
struct Step {
    const MachineState& Before;
    const MachineState& After;
    std::uint8_t Opcode, Low, High;

    std::uint16_t Operand() const { return Word(High, Low); }

    // Every register comes from Before, because the step may already have moved it. With SP at
    // FFF0h before a push, SPMinus1 is FFEFh, whatever SP holds afterwards.
    std::uint16_t AddressOf(BusAddress at) const {
        const MachineState& b = Before;
        switch (at) {
        case BusAddress::None:
        case BusAddress::PC:
            return b.PC;
        case BusAddress::PCPlus1:
            return Plus(b.PC, 1);
        case BusAddress::PCPlus2:
            return Plus(b.PC, 2);
        case BusAddress::BC:
            return Word(b.B, b.C);
        case BusAddress::DE:
            return Word(b.D, b.E);
        case BusAddress::DEPlus1:
            return Plus(Word(b.D, b.E), 1);
        case BusAddress::HL:
            return b.HL();
        case BusAddress::SP:
            return b.SP;
        case BusAddress::SPPlus1:
            return Plus(b.SP, 1);
        case BusAddress::SPMinus1:
            return Plus(b.SP, -1);
        case BusAddress::SPMinus2:
            return Plus(b.SP, -2);
        case BusAddress::Operand16:
            return Operand();
        case BusAddress::Operand16Plus1:
            return Plus(Operand(), 1);
        case BusAddress::Port:
            // The port number stands on both halves of the address bus.
            return Word(Low, Low);
        }
        return b.PC;
    }

    // The address must be the one AddressOf gave for the same cycle, since reads and writes both
    // look it up in a memory image. Which image depends on the direction of the transfer.
    std::uint8_t DataOf(const MachineCycle& cycle, std::uint16_t address) const {
        switch (cycle.Data) {
        case BusData::Opcode:
            return Opcode;
        case BusData::OperandLow:
            return Low;
        case BusData::OperandHigh:
            return High;
        case BusData::Read:
            // IN's byte is where it went; a memory byte is read before the
            // instruction's writes (XTHL reads both before writing).
            return cycle.Kind == CycleKind::IoRead ? After.A : Before.Memory[address];
        case BusData::A:
            return Before.A;
        case BusData::None:
            return 0;
        default:
            // Whatever else is written is in memory afterwards.
            return After.Memory[address];
        }
    }
};

// Needs only the state before the step, and expects the caller to have checked that an interrupt
// was taken. Its cycles add up to 6 + 3 + 3 = 12 T-states.
ExecutedCycles Acknowledge(const MachineState& before) {
    const InterruptSource source = AcceptableInterrupt(before.Int);
    ExecutedCycles out;
    out.Address = before.PC;
    out.Interrupt = true;
    std::string name(InterruptName(source));
    if (source == SourceIntr) {
        // INTR fetches its RST from the bus in an acknowledge cycle; the
        // vectored inputs make the same 6 T-states without INTA.
        name += " (RST " + std::to_string(before.Int.IntrRst & 7) + ")";
        // The data byte is the RST opcode, with the number in bits 3 to 5: RST 5 gives C7h | 28h =
        // EFh. The mask keeps the number within 0 to 7.
        out.Cycles.push_back({BusCycleKind::InterruptAcknowledge, 6, true, before.PC, true,
                              static_cast<std::uint8_t>(0xC7 | (before.Int.IntrRst & 7) << 3)});
    } else {
        out.Cycles.push_back({BusCycleKind::BusIdle, 6, false, 0, false, 0});
    }
    out.Text = name;
    const auto push = [&](int delta, std::uint8_t value) {
        out.Cycles.push_back(
            {BusCycleKind::MemoryWrite, 3, true, Plus(before.SP, delta), true, value});
    };
    // The high byte goes first, to the higher address. With PC 8005h and SP FFF0h, 80h is written
    // to FFEFh and then 05h to FFEEh. PC is pushed unchanged because the instruction there has not
    // run yet.
    push(-1, static_cast<std::uint8_t>(before.PC >> 8));
    push(-2, static_cast<std::uint8_t>(before.PC));
    return out;
}

} // namespace

int ExecutedCycles::TStates() const {
    int sum = 0;
    for (const BusCycle& cycle : Cycles)
        sum += cycle.TStates;
    return sum;
}

ExecutedCycles CyclesOfStep(const MachineState& before, const MachineState& after) {
    // A waiting interrupt alone does not prove it was taken, so the count must have changed as
    // well; otherwise the step is shown as an instruction.
    if (AcceptableInterrupt(before.Int) != NoInterrupt &&
        after.Int.TakenCount != before.Int.TakenCount)
        return Acknowledge(before);
    // The instruction's bytes are read from before, since the step may have overwritten them. Both
    // following bytes are fetched whatever the instruction's length.
    const std::uint8_t opcode = before.Memory[before.PC];
    const Step step{before, after, opcode, before.Memory[Plus(before.PC, 1)],
                    before.Memory[Plus(before.PC, 2)]};
    const OpcodeDescription& d = Describe(opcode);
    ExecutedCycles out;
    out.Address = before.PC;
    out.Text = InstructionText(opcode, step.Low, step.High, true);
    if (out.Text.empty())
        out.Text = std::string(d.Mnemonic);
    out.Conditional = d.Conditional();
    // Works only if the two states are exactly one step apart. A conditional jump that took 7
    // T-states matches TStatesNotTaken and gets the shorter path; at 10 it counts as taken.
    out.Taken = !out.Conditional || after.TStates - before.TStates != d.TStatesNotTaken;
    const CyclePath& path = out.Taken ? d.Cycles : d.CyclesNotTaken;
    for (const MachineCycle& cycle : path.View()) {
        BusCycle c;
        c.Kind = KindOf(cycle.Kind);
        c.TStates = cycle.TStates;
        if (cycle.Kind != CycleKind::BusIdle) {
            c.HasAddress = true;
            // Has to be set before Data, because DataOf may look up memory at this address.
            c.Address = step.AddressOf(cycle.Address);
            c.HasData = true;
            c.Data = step.DataOf(cycle, c.Address);
        }
        out.Cycles.push_back(c);
    }
    return out;
}

const char* CycleLabel(BusCycleKind kind) {
    switch (kind) {
    case BusCycleKind::OpcodeFetch:
        return "OF";
    case BusCycleKind::MemoryRead:
        return "MR";
    case BusCycleKind::MemoryWrite:
        return "MW";
    case BusCycleKind::IoRead:
        return "IOR";
    case BusCycleKind::IoWrite:
        return "IOW";
    case BusCycleKind::BusIdle:
        return "BI";
    case BusCycleKind::InterruptAcknowledge:
        return "INA";
    }
    return "";
}

const char* CycleName(BusCycleKind kind) {
    switch (kind) {
    case BusCycleKind::OpcodeFetch:
        return "Opcode fetch";
    case BusCycleKind::MemoryRead:
        return "Memory read";
    case BusCycleKind::MemoryWrite:
        return "Memory write";
    case BusCycleKind::IoRead:
        return "I/O read";
    case BusCycleKind::IoWrite:
        return "I/O write";
    case BusCycleKind::BusIdle:
        return "Bus idle";
    case BusCycleKind::InterruptAcknowledge:
        return "Interrupt acknowledge";
    }
    return "";
}

std::string FormatCycles(const ExecutedCycles& cycles) {
    std::string text;
    for (const BusCycle& c : cycles.Cycles) {
        // Every known kind has a non-empty label, so text is empty only before the first cycle and
        // no separator leads the line.
        if (!text.empty())
            text += " | ";
        text += CycleLabel(c.Kind);
        char buf[16];
        if (c.HasAddress) {
            std::snprintf(buf, sizeof buf, " %04X", c.Address);
            text += buf;
        }
        if (c.HasData) {
            std::snprintf(buf, sizeof buf, " %02X", c.Data);
            text += buf;
        }
    }
    return text;
}

} // namespace pelmora

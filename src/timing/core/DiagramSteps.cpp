// SPDX-License-Identifier: GPL-3.0-or-later
#include "timing/core/DiagramSteps.h"

#include "processor/Executor.h"

#include <algorithm>
#include <memory>

namespace pelmora {

namespace {

// Runs one instruction on a scratch machine and gets its bus cycles by comparing the state before
// with the state after. The scratch machine is either a copy of a live one or a sample built
// around a single opcode. Both ways need the same order: finish the set-up, copy the state,
// execute once, then pass both states to CyclesOfStep. The remaining functions build a readable
// name for an opcode and sort a set of opcodes by those names.
constexpr std::uint16_t SampleStart = 0x8000;
constexpr std::uint8_t SampleLow = 0x50;
constexpr std::uint8_t SampleHigh = 0x90;

std::string OperandText(const OpcodeDescription& d, Operand operand, std::uint8_t opcode) {
    switch (operand) {
    case Operand::BC:
        return "B";
    case Operand::DE:
        return "D";
    case Operand::HL:
        return "H";
    case Operand::Data8:
        return d.Mnemonic == "IN" || d.Mnemonic == "OUT" ? "port" : "data";
    case Operand::Data16:
        return "data16";
    case Operand::Address16:
    case Operand::Target16:
        return "addr";
    case Operand::Restart:
        // The restart number sits in bits 5 to 3 of the opcode: EFh shifted right by three is 1Dh,
        // and its low three bits give 5.
        return std::to_string(opcode >> 3 & 7);
    default:
        return std::string(OperandName(operand));
    }
}

std::unique_ptr<MachineState> SampleMachine(std::uint8_t opcode, std::uint8_t flags) {
    auto m = std::make_unique<MachineState>();
    m->Int.Full = true;
    m->Int.Chip = true;
    m->PC = SampleStart;
    m->SP = 0xFFF0;
    m->A = 0x3C;
    m->B = 0x90;
    m->C = 0x10;
    m->D = 0x90;
    m->E = 0x20;
    m->H = 0x90;
    m->L = 0x30;
    m->SetFlags(flags);
    m->Memory[SampleStart] = opcode;
    m->Memory[SampleStart + 1] = SampleLow;
    m->Memory[SampleStart + 2] = SampleHigh;
    // Bytes to read where the registers and the operand point.
    const std::pair<std::uint16_t, std::uint8_t> bytes[] = {
        {0x9010, 0xA1}, {0x9020, 0xB2}, {0x9021, 0xB3}, {0x9030, 0xC4}, {0x9031, 0xC5},
        {0x9050, 0xD6}, {0x9051, 0xD7}, {0xFFF0, 0x03}, {0xFFF1, 0x80}};
    // The two bytes at FFF0h are 03h and 80h, so a return pops 8003h, low byte first.
    for (const auto& [address, value] : bytes)
        m->Memory[address] = value;
    m->Ports[SampleLow] = 0xE8;
    return m;
}

} // namespace

ExecutedCycles StepFrom(const MachineState& now, std::uint16_t address) {
    auto m = std::make_unique<MachineState>(now);
    m->ResetInterrupts();
    m->PC = address;
    m->Halted = false;
    const auto before = std::make_unique<MachineState>(*m);
    ExecuteInstruction(*m);
    return CyclesOfStep(*before, *m);
}

ExecutedCycles SampleStep(std::uint8_t opcode, bool conditionMet) {
    ExecutedCycles cycles;
    // Flags all clear or all set send every condition one way or the other.
    for (const std::uint8_t flags : {std::uint8_t{0}, ChipFlagBits}) {
        // Each pass needs a fresh machine, because executing has already changed the one before.
        auto m = SampleMachine(opcode, flags);
        const auto before = std::make_unique<MachineState>(*m);
        ExecuteInstruction(*m);
        cycles = CyclesOfStep(*before, *m);
        // An unconditional opcode stops after the first pass. JZ with conditionMet true is not
        // taken with the flags clear, so it goes on to the second pass.
        if (!cycles.Conditional || cycles.Taken == conditionMet)
            break;
    }
    return cycles;
}

std::string OpcodeChoiceText(std::uint8_t opcode) {
    const OpcodeDescription& d = Describe(opcode);
    std::string text(d.Mnemonic);
    if (d.First != Operand::None)
        text += " " + OperandText(d, d.First, opcode);
    if (d.Second != Operand::None)
        text += "," + OperandText(d, d.Second, opcode);
    return text;
}

std::vector<std::uint8_t> ChoosableOpcodes(OpcodeSet set) {
    std::vector<std::uint8_t> out;
    // The counter is an int because a byte would wrap from 255 to 0 and the loop would never end.
    for (int op = 0; op < 256; ++op) {
        if (Describe(static_cast<unsigned>(op)).In(set))
            out.push_back(static_cast<std::uint8_t>(op));
    }
    // Opcodes with equal texts keep their ascending numeric order, since the sort is stable.
    std::stable_sort(out.begin(), out.end(), [](std::uint8_t a, std::uint8_t b) {
        return OpcodeChoiceText(a) < OpcodeChoiceText(b);
    });
    return out;
}

} // namespace pelmora

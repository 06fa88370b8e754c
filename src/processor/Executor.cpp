// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/Executor.h"

#include "processor/InstructionSet.h"
#include "processor/Instructions.h"
#include "processor/Interrupts.h"

#include <array>
#include <cstddef>
#include <utility>

// ExecuteInstruction dispatches (Executor.h) through a table of 256 plain
// function pointers, one per opcode, each the instruction's template on the
// MachineState itself: no allocation, no virtual call, and each handler is
// straight-line code for its one instruction.

namespace pelmora {
namespace {

template <unsigned Op> void Handle(MachineState& m) {
    instructions::Step<DocumentedSet, Op>(m);
}

template <unsigned Op> void HandleFull(MachineState& m) {
    instructions::Step<FullSet, Op>(m);
}

template <unsigned Op> void HandleChip(MachineState& m) {
    instructions::Step<ChipSet, Op>(m);
}

template <std::size_t... Op>
constexpr std::array<detail::InstructionHandler, 256> MakeHandlers(std::index_sequence<Op...>) {
    return {&Handle<Op>...};
}

template <std::size_t... Op>
constexpr std::array<detail::InstructionHandler, 256> MakeFullHandlers(std::index_sequence<Op...>) {
    return {&HandleFull<Op>...};
}

template <std::size_t... Op>
constexpr std::array<detail::InstructionHandler, 256> MakeChipHandlers(std::index_sequence<Op...>) {
    return {&HandleChip<Op>...};
}

constinit const std::array<detail::InstructionHandler, 256> FullHandlers =
    MakeFullHandlers(std::make_index_sequence<256>{});
constinit const std::array<detail::InstructionHandler, 256> ChipHandlers =
    MakeChipHandlers(std::make_index_sequence<256>{});

} // namespace

constinit const std::array<detail::InstructionHandler, 256> detail::InstructionHandlers =
    MakeHandlers(std::make_index_sequence<256>{});

void ExecuteInstructionWithOptions(MachineState& m) {
    if (m.Int.Full)
        ExecuteFullInstruction(m);
    else
        detail::InstructionHandlers[m.Memory[m.PC]](m);
    if (!m.Devices.Empty()) {
        m.Devices.CatchUp(m.TStates);
        TakeDeviceRises(m);
    }
}

void ExecuteFullInstruction(MachineState& m) {
    if (TakeInterrupt(m))
        return;
    const unsigned op = m.Memory[m.PC];
    // An opcode that changes nothing leaves EI waiting too; a second EI
    // starts the wait again.
    const bool enable = m.Int.EnablePending && op != 0xFB && InfoFor(m.Int, op).Implemented;
    (m.Int.Chip ? ChipHandlers : FullHandlers)[op](m);
    if (enable && m.Int.EnablePending) {
        m.Int.IE = true;
        m.Int.EnablePending = false;
    }
}

} // namespace pelmora

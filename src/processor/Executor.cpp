// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/Executor.h"

#include "processor/InstructionSet.h"
#include "processor/Instructions.h"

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

template <std::size_t... Op>
constexpr std::array<detail::InstructionHandler, 256> MakeHandlers(std::index_sequence<Op...>) {
    return {&Handle<Op>...};
}

} // namespace

constinit const std::array<detail::InstructionHandler, 256> detail::InstructionHandlers =
    MakeHandlers(std::make_index_sequence<256>{});

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/CallReturn.h"

#include "processor/Instructions.h"
#include "processor/Interrupts.h"

namespace pelmora {

std::optional<std::uint16_t> TakenCallReturn(const MachineState& m) {
    // The conditions as the executor decides them.
    using instructions::Holds;
    static constexpr bool (*Conditions[])(const MachineState&) = {
        Holds<0, MachineState>, Holds<1, MachineState>, Holds<2, MachineState>,
        Holds<3, MachineState>, Holds<4, MachineState>, Holds<5, MachineState>,
        Holds<6, MachineState>, Holds<7, MachineState>};
    // With the full set, an interrupt about to be taken and RST n are
    // calls too: the one returns to PC, the other to the byte after it.
    if (AcceptableInterrupt(m.Int) != NoInterrupt)
        return m.PC;
    const unsigned op = m.Memory[m.PC];
    if (m.Int.Full && (op & 0xC7) == 0xC7)
        return static_cast<std::uint16_t>(m.PC + 1);
    // The chip's RSTV is a restart to 0040h when V is set.
    if (m.Int.Chip && op == 0xCB && m.V)
        return static_cast<std::uint16_t>(m.PC + 1);
    const bool call = op == 0xCD || ((op & 0xC7) == 0xC4 && Conditions[(op >> 3) & 7](m));
    if (!call)
        return std::nullopt;
    return static_cast<std::uint16_t>(m.PC + 3);
}

} // namespace pelmora

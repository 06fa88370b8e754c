// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Taking an interrupt at an instruction boundary. Priority: TRAP, RST 7.5,
// RST 6.5, RST 5.5, INTR. TRAP is taken whatever IE and the masks say; the
// others need IE, no EI still waiting for its next instruction, and (for the
// three RSTs) their mask clear.

#include "processor/InstructionSet.h"
#include "processor/MachineState.h"

#include <cstdint>
#include <string_view>

namespace pelmora {

inline constexpr int InterruptAcknowledgeTStates = 12;

// The interrupt that would be taken before the next instruction.
constexpr InterruptSource AcceptableInterrupt(const InterruptState& s) {
    if (!s.Full)
        return NoInterrupt;
    if (s.Trap)
        return SourceTrap;
    if (!s.IE || s.EnablePending)
        return NoInterrupt;
    if (s.Latch75 && !s.M75)
        return SourceRst75;
    if (s.Level65 && !s.M65)
        return SourceRst65;
    if (s.Level55 && !s.M55)
        return SourceRst55;
    if (s.Intr)
        return SourceIntr;
    return NoInterrupt;
}

constexpr std::uint16_t VectorOf(InterruptSource source, std::uint8_t intrRst) {
    switch (source) {
    case SourceTrap:
        return 0x0024;
    case SourceRst75:
        return 0x003C;
    case SourceRst65:
        return 0x0034;
    case SourceRst55:
        return 0x002C;
    default:
        return static_cast<std::uint16_t>((intrRst & 7) * 8);
    }
}

// "TRAP", "RST 7.5", ..., "INTR"; empty for none.
constexpr std::string_view InterruptName(InterruptSource source) {
    switch (source) {
    case SourceTrap:
        return "TRAP";
    case SourceRst75:
        return "RST 7.5";
    case SourceRst65:
        return "RST 6.5";
    case SourceRst55:
        return "RST 5.5";
    case SourceIntr:
        return "INTR";
    default:
        return {};
    }
}

// The acknowledge: PC pushed, IE cleared (by TRAP too), the edge inputs
// used up, 12 T-states. The levels of RST 6.5 and 5.5 stay as they are held.
// False, with nothing changed, when no interrupt is acceptable.
inline bool TakeInterrupt(MachineState& m) {
    InterruptState& s = m.Int;
    const InterruptSource source = AcceptableInterrupt(s);
    if (source == NoInterrupt)
        return false;
    m.Memory[static_cast<std::uint16_t>(m.SP - 1)] = static_cast<std::uint8_t>(m.PC >> 8);
    m.Memory[static_cast<std::uint16_t>(m.SP - 2)] = static_cast<std::uint8_t>(m.PC);
    m.SP = static_cast<std::uint16_t>(m.SP - 2);
    s.LastTaken = source;
    s.LastTakenAt = m.PC;
    ++s.TakenCount;
    m.PC = VectorOf(source, s.IntrRst);
    m.TStates += InterruptAcknowledgeTStates;
    s.IE = false;
    s.EnablePending = false;
    if (source == SourceTrap)
        s.Trap = false;
    else if (source == SourceRst75)
        s.Latch75 = false;
    else if (source == SourceIntr)
        s.Intr = false;
    return true;
}

// The rises of the chips' interrupt outputs since the last look, latched
// into the inputs they are wired to (RST 7.5 and TRAP take an edge); with
// the whole set off they reach nothing.
inline void TakeDeviceRises(MachineState& m) {
    const AttachedDevices::Rises rises = m.Devices.TakeRises();
    if (!m.Int.Full)
        return;
    if (rises.Rst75)
        m.Int.Latch75 = true;
    if (rises.Trap)
        m.Int.Trap = true;
}

// True when the next step would leave the machine as it is: an opcode the
// set does not implement, and no interrupt to take instead.
inline bool StepChangesNothing(const MachineState& m) {
    return !InfoFor(m.Int, m.Memory[m.PC]).Implemented && AcceptableInterrupt(m.Int) == NoInterrupt;
}

// With the full set, the restart area 0000h-003Fh holds the vectors that a
// program fills in itself (a JMP to its handler): a byte there that is not
// 00h counts as code, although no source line put it there. The chip's RSTV
// goes to 0040h: its JMP, 0040h-0042h, counts too.
inline bool InVectorCode(const MachineState& m) {
    return m.Int.Full && m.PC < (m.Int.Chip ? 0x43 : 0x40) && m.Memory[m.PC] != 0;
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "devices/AttachedDevices.h"
#include "devices/PlainPorts.h"
#include "processor/FlagByte.h"
#include "processor/InterruptState.h"

#include <array>
#include <cstdint>

namespace pelmora {

// Register codes as they appear in bits of an opcode; 6 is M, the byte at HL.
enum RegCode : int { RegB = 0, RegC, RegD, RegE, RegH, RegL, RegM, RegA };

// The machine is grouped into wholes, each copied, compared and restored at
// once: whoever keeps or shows a part (history, the changed-value marks, the
// runner's output) takes the group, so a field added to a group is never
// missed. The fields stay plain and are reached directly (m.A, m.CY,
// m.Memory): the groups are base structs of MachineState.

// The registers a program names.
struct Registers {
    std::uint8_t A = 0, B = 0, C = 0, D = 0, E = 0, H = 0, L = 0;
    std::uint16_t SP = 0;
    std::uint16_t PC = 0;

    std::uint16_t HL() const { return static_cast<std::uint16_t>(H << 8 | L); }

    bool operator==(const Registers&) const = default;
};

// The flags, and the flag byte they make (FlagByte.h). K and V are the
// chip's: only the chip model sets them, and they stay clear in the others,
// whose flag byte keeps bits 5 and 1 at 0.
struct Flags {
    bool S = false, Z = false, AC = false, P = false, CY = false;
    bool K = false, V = false;

    std::uint8_t GetFlags() const {
        return static_cast<std::uint8_t>((S ? FlagS : 0) | (Z ? FlagZ : 0) | (K ? FlagK : 0) |
                                         (AC ? FlagAC : 0) | (P ? FlagP : 0) | (V ? FlagV : 0) |
                                         (CY ? FlagCY : 0));
    }
    // Bit 3 is dropped; bits 5 and 1 are K and V, which the classic models'
    // instructions never pass in (their POP PSW drops them).
    void SetFlags(std::uint8_t f) {
        S = (f & FlagS) != 0;
        Z = (f & FlagZ) != 0;
        K = (f & FlagK) != 0;
        AC = (f & FlagAC) != 0;
        P = (f & FlagP) != 0;
        V = (f & FlagV) != 0;
        CY = (f & FlagCY) != 0;
    }

    bool operator==(const Flags&) const = default;
};

// The processor without memory, ports and devices: what an edit of history
// keeps before and after, and what the runner prints.
struct ProcessorState : Registers, Flags {
    // Widened to 64 bits so that a long run never wraps.
    std::int64_t TStates = 0;
    bool Halted = false;
    InterruptState Int;

    bool operator==(const ProcessorState&) const = default;
};

// The whole simulated 8085. Plain data: every subsystem reads and writes the
// fields directly. The members below are the machine's own operations for
// the panel, the runner and tests; the executor has its own forms of them
// (Instructions.h).
struct MachineState : ProcessorState {
    std::array<std::uint8_t, 65536> Memory{};
    // The latches of the plain ports, and the devices that claim others:
    // IN and OUT go to a device where one claims the port.
    PortLatches Ports{};
    AttachedDevices Devices;

    ProcessorState& Processor() { return *this; }
    const ProcessorState& Processor() const { return *this; }

    // Pair code 0 to 3: BC, DE, HL, then the PSW (A and the flag byte) when
    // usePSW is set, else SP.
    std::uint16_t GetRegPair(int code, bool usePSW) const;

    // The state after a Reset or a successful assembly; start is where the
    // program begins.
    void ResetForRun(std::uint16_t start = 0x8000) {
        PC = start;
        SP = 0xFFF0;
        TStates = 0;
        Halted = false;
        ResetInterrupts();
    }
    // As the RESET input leaves them: IE off, masks set, the RST 7.5 latch,
    // TRAP and INTR cleared, SOD low. The option and the inputs held from
    // outside (SID, the RST 6.5 and 5.5 levels) stay.
    void ResetInterrupts() {
        const InterruptState held = Int;
        Int = {};
        Int.Full = held.Full;
        Int.Chip = held.Chip;
        Int.SID = held.SID;
        Int.Level65 = held.Level65;
        Int.Level55 = held.Level55;
        Int.IntrRst = held.IntrRst;
        Int.LastTaken = held.LastTaken;
        Int.LastTakenAt = held.LastTakenAt;
        Int.TakenCount = held.TakenCount;
    }

    bool operator==(const MachineState&) const = default;
};

constexpr int BoolToBit(bool flag) {
    return flag ? 1 : 0;
}

} // namespace pelmora

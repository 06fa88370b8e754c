// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace pelmora {

// The interrupt inputs, the serial lines and what RIM and SIM reach. All of
// it stays at its defaults unless Full is set: the default machine has no
// interrupts and executes RIM, SIM, EI, DI and RST as changing nothing.
struct InterruptState {
    // The whole documented 8085: RST, EI, DI, RIM, SIM and the inputs below.
    bool Full = false;
    // With Full: the 8085 as the chip is, all 256 opcodes and its flags
    // (AC as it computes it, V and K). The processor model of a run is
    // these two (ProcessorModel.h).
    bool Chip = false;
    bool IE = false;
    // EI ran: IE is set after the next instruction, so that EI; RET returns
    // before a waiting interrupt comes in.
    bool EnablePending = false;
    // Masks of RST 7.5, 6.5 and 5.5 (set: masked), as SIM writes them.
    bool M75 = true, M65 = true, M55 = true;
    // RST 7.5 is edge-triggered: a rising edge sets the latch, which stays
    // until the interrupt is taken or SIM resets it.
    bool Latch75 = false;
    // RST 6.5 and 5.5 are levels: pending while they are held.
    bool Level65 = false, Level55 = false;
    bool Trap = false; // a TRAP edge not yet taken
    // INTR with the RST n the device puts on the bus when it is acknowledged.
    bool Intr = false;
    std::uint8_t IntrRst = 7;
    bool SID = false, SOD = false;
    // The last interrupt taken, for the window's status line: which, at which
    // address (the PC pushed), and how many so far (so that a new one shows).
    std::uint8_t LastTaken = 0; // an InterruptSource, 0 for none
    std::uint16_t LastTakenAt = 0;
    std::uint32_t TakenCount = 0;

    bool operator==(const InterruptState&) const = default;
};

// In priority order, highest first.
enum InterruptSource : std::uint8_t {
    NoInterrupt = 0,
    SourceTrap,
    SourceRst75,
    SourceRst65,
    SourceRst55,
    SourceIntr,
};

} // namespace pelmora

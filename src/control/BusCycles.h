// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The machine cycles of one executed instruction with the values that were
// on the buses: the cycles come from the opcode description, the addresses
// and data from the machine as it stood before and after the step. The
// runner's --cycles and the timing diagram both read them from here.

#include "processor/MachineState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// The cycles of Intel's timing diagrams, with the interrupt acknowledge
// that the opcode description has no row for.
enum class BusCycleKind : std::uint8_t {
    OpcodeFetch,
    MemoryRead,
    MemoryWrite,
    IoRead,
    IoWrite,
    BusIdle,
    InterruptAcknowledge,
};

struct BusCycle {
    BusCycleKind Kind = BusCycleKind::OpcodeFetch;
    int TStates = 0;
    bool HasAddress = false; // bus idle drives no address
    std::uint16_t Address = 0;
    bool HasData = false;
    std::uint8_t Data = 0;

    friend bool operator==(const BusCycle&, const BusCycle&) = default;
};

struct ExecutedCycles {
    std::uint16_t Address = 0; // where the instruction stood (PC before)
    std::string Text;          // "STA 9000"; "INTR (RST 7)" for an acknowledge
    bool Interrupt = false;    // an acknowledge, not an instruction
    bool Conditional = false;
    bool Taken = false; // a conditional instruction's path as it went
    std::vector<BusCycle> Cycles;

    int TStates() const;
};

// The step from before to after: one instruction, or the acknowledge of
// the interrupt that before had waiting. A conditional instruction's path
// is read from the T-states the step took.
ExecutedCycles CyclesOfStep(const MachineState& before, const MachineState& after);

// "OF", "MR", "MW", "IOR", "IOW", "BI", "INA".
const char* CycleLabel(BusCycleKind kind);
// "Opcode fetch", "Memory read", ...
const char* CycleName(BusCycleKind kind);

// "OF 8003 32 | MR 8004 00 | MR 8005 90 | MW 9000 3C"
std::string FormatCycles(const ExecutedCycles& cycles);

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bus waveforms of one execution, half a T-state at a time, as Intel's
// timing diagrams draw them. The cycles and their values come from
// BusCycles; this adds what each pin does in each T-state.
//
// Where the datasheet leaves latitude, these are the readings drawn:
// - A T-state begins with CLK's rising edge: the clock is high in its first
//   half and low in its second.
// - ALE is high in the first half of T1 of every cycle that puts out an
//   address; its falling edge latches A7-A0.
// - IO/M, S1 and S0 change at the start of T1 and hold for the whole cycle,
//   T4-T6 of an opcode fetch included.
// - RD (or INTA in an interrupt acknowledge) is low through T2 and T3 of a
//   read; WR through T2 and T3 of a write.
// - A15-A8 carry the address from T1 to T3 and are unspecified after that;
//   AD7-AD0 carry A7-A0 in T1. A read lets them float in the first half of
//   T2 and carries the byte read from its second half to the end of T3; a
//   write drives its byte from the start of T2 to the end of T3. In T4-T6
//   they float.
// - A bus idle cycle (DAD, the undocumented 16-bit operations) shows a
//   memory read's status (IO/M 0, S1 S0 10) with neither RD nor WR nor ALE,
//   the address unspecified and AD floating. The bus idle cycle in which a
//   vectored interrupt (TRAP, RST 5.5-7.5) is acknowledged shows IO/M 1,
//   S1 S0 11, like an INTA cycle without INTA.
// - HLT's extra T-state is the halt state: S1 S0 00, IO/M, RD and WR
//   floating, the buses floating.

#include "control/BusCycles.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

enum class Level : std::uint8_t { Low, High, Float };

// The pins drawn, top to bottom. INTA is drawn only when a cycle uses it.
enum class Signal : std::uint8_t { Clk, Ale, IoM, S1, S0, Rd, Wr, Inta };
inline constexpr std::size_t SignalCount = 8;

// What a bus carries: nothing (floating), an address byte, a data byte, or
// something of no meaning (the address bus in T4-T6).
enum class BusState : std::uint8_t { Float, Address, Data, Unspecified };

struct BusValue {
    BusState State = BusState::Float;
    std::uint8_t Value = 0;

    friend bool operator==(const BusValue&, const BusValue&) = default;
};

// Half a T-state: the clock's high half, then its low half.
struct WaveHalf {
    std::array<Level, SignalCount> Levels{};
    BusValue High; // A15-A8
    BusValue Low;  // AD7-AD0

    Level At(Signal signal) const { return Levels[static_cast<std::size_t>(signal)]; }
};

struct WaveCycle {
    BusCycle Cycle;
    std::string Name; // "Opcode Fetch", "Memory Read", ... "Halt"
    int FirstT = 0;   // the index of its T1 among all the T-states
};

struct Waveform {
    std::uint16_t Address = 0; // of the instruction
    std::string Text;          // "STA 9000", "INTR (RST 7)"
    bool Interrupt = false;
    bool Conditional = false;
    bool Taken = false;
    std::vector<WaveCycle> Cycles;
    std::vector<WaveHalf> Halves; // two per T-state
    bool UsesInta = false;        // an interrupt acknowledge: the INTA row is drawn

    int TStates() const { return static_cast<int>(Halves.size() / 2); }
};

Waveform WaveformOf(const ExecutedCycles& executed);

// "Opcode Fetch", "Memory Read", "Memory Write", "I/O Read", "I/O Write",
// "Bus Idle", "Interrupt Acknowledge".
const char* CycleTitle(BusCycleKind kind);

// The pin's name as a reader says it ("RD", "IO/M"), and how many of its
// last characters carry the bar of an active-low pin (RD 2, IO/M 1).
struct SignalLabel {
    const char* Name;
    int Barred;
};
SignalLabel LabelOf(Signal signal);

} // namespace pelmora

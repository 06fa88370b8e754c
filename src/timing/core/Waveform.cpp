// SPDX-License-Identifier: GPL-3.0-or-later
#include "timing/core/Waveform.h"

namespace pelmora {

namespace {

// Turns the bus cycles of one execution into a row of half T-states, each with the level of every
// pin and the content of both bus halves. WaveformOf takes the cycles in order and AddCycle
// appends two halves for each T-state. The status pins are worked out once per cycle, the clock,
// strobes and buses anew for each half. The T-state count comes from the length of the row, so a
// cycle's start must be noted before its halves are added.
struct Status {
    Level IoM, S1, S0;
};

constexpr Level L = Level::Low;
constexpr Level H = Level::High;
constexpr Level Z = Level::Float;

// An interrupt acknowledge counts as a read because its byte follows the same timing on AD7-AD0,
// although AddCycle pulls INTA low for it instead of RD.
bool Reads(BusCycleKind kind) {
    return kind == BusCycleKind::OpcodeFetch || kind == BusCycleKind::MemoryRead ||
           kind == BusCycleKind::IoRead || kind == BusCycleKind::InterruptAcknowledge;
}

bool Writes(BusCycleKind kind) {
    return kind == BusCycleKind::MemoryWrite || kind == BusCycleKind::IoWrite;
}

// HLT's one idle T-state is the halt state.
bool IsHalt(const BusCycle& c) {
    return c.Kind == BusCycleKind::BusIdle && c.TStates == 1;
}

Status StatusOf(const BusCycle& c, bool interrupt) {
    switch (c.Kind) {
    case BusCycleKind::OpcodeFetch:
        return {L, H, H};
    case BusCycleKind::MemoryRead:
        return {L, H, L};
    case BusCycleKind::MemoryWrite:
        return {L, L, H};
    case BusCycleKind::IoRead:
        return {H, H, L};
    case BusCycleKind::IoWrite:
        return {H, L, H};
    case BusCycleKind::InterruptAcknowledge:
        return {H, H, H};
    case BusCycleKind::BusIdle:
        break;
    }
    // The halt test comes first, so a single idle T-state shows the halt status even when the
    // execution is an interrupt.
    if (IsHalt(c))
        return {Z, L, L};
    return interrupt ? Status{H, H, H} : Status{L, H, L};
}

void AddCycle(Waveform& w, const BusCycle& c) {
    const Status status = StatusOf(c, w.Interrupt);
    const bool halt = IsHalt(c);
    const bool drives = c.HasAddress;
    // An address of 9050h splits into 90h for A15-A8 and 50h for AD7-AD0.
    const BusValue high{BusState::Address, static_cast<std::uint8_t>(c.Address >> 8)};
    const BusValue low{BusState::Address, static_cast<std::uint8_t>(c.Address)};
    const BusValue data{BusState::Data, c.Data};
    const bool inta = c.Kind == BusCycleKind::InterruptAcknowledge;
    for (int t = 1; t <= c.TStates; ++t) {
        for (int half = 0; half < 2; ++half) {
            WaveHalf h;
            const auto set = [&h](Signal s, Level v) { h.Levels[static_cast<std::size_t>(s)] = v; };
            set(Signal::Clk, half == 0 ? H : L);
            set(Signal::Ale, drives && t == 1 && half == 0 ? H : L);
            set(Signal::IoM, status.IoM);
            set(Signal::S1, status.S1);
            set(Signal::S0, status.S0);
            // At most one of RD, WR and INTA goes low with this: the read and write kinds do not
            // overlap, and the acknowledge is taken out of the reads.
            const bool strobe = drives && (t == 2 || t == 3);
            set(Signal::Rd, halt ? Z : strobe && Reads(c.Kind) && !inta ? L : H);
            set(Signal::Wr, halt ? Z : strobe && Writes(c.Kind) ? L : H);
            set(Signal::Inta, strobe && inta ? L : H);
            // The low bus is set only where it carries something. Elsewhere it keeps WaveHalf's
            // default, which is floating.
            if (!drives) {
                h.High = {halt ? BusState::Float : BusState::Unspecified, 0};
            } else if (t <= 3) {
                h.High = high;
                // T1 carries the low address byte. After that a read floats for the first half of
                // T2 and shows its byte for the next three halves, while a write shows it for all
                // four. A cycle without data floats from T2 on.
                if (t == 1)
                    h.Low = low;
                else if (c.HasData && (Writes(c.Kind) || t == 3 || half == 1))
                    h.Low = data;
            } else {
                h.High = {BusState::Unspecified, 0};
            }
            w.Halves.push_back(h);
        }
    }
}

} // namespace

Waveform WaveformOf(const ExecutedCycles& executed) {
    Waveform w;
    w.Address = executed.Address;
    w.Text = executed.Text;
    // AddCycle reads this flag for the status of an idle cycle, so it must be set before the loop.
    w.Interrupt = executed.Interrupt;
    w.Conditional = executed.Conditional;
    w.Taken = executed.Taken;
    for (const BusCycle& c : executed.Cycles) {
        // TStates() still counts only the earlier cycles here. For cycles of 4, 3, 3 and 3
        // T-states the starts are 0, 4, 7 and 10.
        w.Cycles.push_back({c, IsHalt(c) ? "Halt" : CycleTitle(c.Kind), w.TStates()});
        AddCycle(w, c);
        w.UsesInta = w.UsesInta || c.Kind == BusCycleKind::InterruptAcknowledge;
    }
    return w;
}

const char* CycleTitle(BusCycleKind kind) {
    switch (kind) {
    case BusCycleKind::OpcodeFetch:
        return "Opcode Fetch";
    case BusCycleKind::MemoryRead:
        return "Memory Read";
    case BusCycleKind::MemoryWrite:
        return "Memory Write";
    case BusCycleKind::IoRead:
        return "I/O Read";
    case BusCycleKind::IoWrite:
        return "I/O Write";
    case BusCycleKind::BusIdle:
        return "Bus Idle";
    case BusCycleKind::InterruptAcknowledge:
        return "Interrupt Acknowledge";
    }
    return "";
}

// The count runs from the end of the name, so a name and its number must change together: 1 bars
// only the M of IO/M, 4 bars all of INTA.
SignalLabel LabelOf(Signal signal) {
    switch (signal) {
    case Signal::Clk:
        return {"CLK", 0};
    case Signal::Ale:
        return {"ALE", 0};
    case Signal::IoM:
        return {"IO/M", 1};
    case Signal::S1:
        return {"S1", 0};
    case Signal::S0:
        return {"S0", 0};
    case Signal::Rd:
        return {"RD", 2};
    case Signal::Wr:
        return {"WR", 2};
    case Signal::Inta:
        return {"INTA", 4};
    }
    return {"", 0};
}

} // namespace pelmora

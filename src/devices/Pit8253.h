// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 8253/8254 programmable interval timer: counters 0, 1 and 2 at the
// base and the two ports above it, the control word at base + 3.
//
// Control word: SC1 SC0 RW1 RW0 M2 M1 M0 BCD. SC the counter (11 is the
// 8254's read-back command: 11 /COUNT /STATUS C2 C1 C0 0); RW 00 latches the
// count, 01 LSB only, 10 MSB only, 11 LSB then MSB; M the mode 0-5 (6 and 7
// are 2 and 3); BCD counts in four decimal digits.
//   mode 0  OUT low, high when the count reaches 0 (interrupt on terminal count)
//   mode 1  a gate rise starts it: OUT low until the count reaches 0 (one-shot)
//   mode 2  OUT low for one clock every N clocks (rate generator)
//   mode 3  OUT high for (N+1)/2 clocks, low for N/2 (square wave)
//   mode 4  OUT low for one clock when the count reaches 0 (software strobe)
//   mode 5  the same, started by a gate rise (hardware strobe)
// A count of 0 counts 65536 (10000 in BCD). The gates are high unless set
// (kits tie them high); a low gate holds modes 0, 2, 3 and 4.
//
// Clock: one count every Divider T-states of the 8085 (2 by default: the
// 8085's clock divided by two, as kits wire it); the three counters share it.
// OUT of counter 0 may be wired to RST 7.5 or TRAP (Out0): each rise then
// reaches the processor, with the whole documented set on.

#include "devices/Device.h"

#include <array>
#include <cstdint>

namespace pelmora {

struct PitCounter {
    std::uint8_t Mode = 0;
    bool Bcd = false;
    std::uint8_t Access = 3; // RW: 1 LSB, 2 MSB, 3 LSB then MSB
    bool Programmed = false; // a control word chose it
    std::uint16_t Written = 0;
    bool WriteHigh = false; // the MSB of an LSB-then-MSB count comes next
    bool ReadHigh = false;
    bool Latched = false;
    std::uint16_t Latch = 0;
    bool StatusLatched = false;
    std::uint8_t Status = 0;
    bool NullCount = false; // a count written but not yet loaded
    // Idle: no count; Waiting: for a gate rise (modes 1 and 5); Loading: the
    // count goes in at the next clock; Counting.
    enum Phase : std::uint8_t { Idle, Waiting, Loading, Counting };
    std::uint8_t Now = Idle;
    std::int64_t Value = 0;   // the count (modes 0, 1, 2, 4, 5)
    std::int64_t Period = 0;  // N as loaded (modes 2 and 3)
    std::int64_t Elapsed = 0; // mode 3: clocks into the period
    bool Reached = false;     // modes 0, 1, 4, 5: the count reached 0
    bool StrobeLow = false;   // modes 4, 5: OUT is low for this one clock
    bool Out = false;
    bool Gate = true;
    bool Rose = false; // OUT rose since the last TakeRise

    bool operator==(const PitCounter&) const = default;
};

struct Pit8253State {
    unsigned Base = 0x84;
    unsigned Divider = 2;
    InterruptLine Out0 = InterruptLine::None;
    std::int64_t Remainder = 0; // T-states toward the next clock
    std::array<PitCounter, 3> Counters{};

    bool operator==(const Pit8253State&) const = default;
};

class Pit8253 : public PlainDevice<Pit8253, Pit8253State> {
public:
    explicit Pit8253(unsigned base = 0x84) { State.Base = base; }

    std::string Name() const override { return "8253 timer"; }
    PortRange Ports() const override { return {State.Base, 4}; }
    std::uint8_t Read(std::uint8_t port) override;
    void Write(std::uint8_t port, std::uint8_t value) override;
    void Tick(std::int64_t tStates) override;
    void Reset() override;

    InterruptLine Line() const override { return State.Out0; }
    bool TakeRise() override;
    std::int64_t UntilRise() const override;

    // Wiring: T-states per count (1 or more), and the input OUT0 drives.
    void SetDivider(unsigned tStates) { State.Divider = tStates < 1 ? 1 : tStates; }
    unsigned Divider() const { return State.Divider; }
    void WireOut0(InterruptLine line) { State.Out0 = line; }
    // The GATE input of counter 0, 1 or 2 (high unless set).
    void SetGate(unsigned counter, bool high);

    bool Out(unsigned counter) const { return State.Counters[counter % 3].Out; }
    // The count as a read would give it now (in BCD digits where it counts BCD).
    std::uint16_t Count(unsigned counter) const;

    const Pit8253State& Now() const { return State; }
};

} // namespace pelmora

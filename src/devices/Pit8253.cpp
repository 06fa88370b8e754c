// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/Pit8253.h"

#include <algorithm>
#include <limits>

namespace pelmora {

namespace {

constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::max();

std::int64_t Modulus(const PitCounter& c) {
    return c.Bcd ? 10000 : 65536;
}

// The count written as a number of clocks: four BCD digits read as decimal,
// and 0 as the full range.
std::int64_t Clocks(const PitCounter& c) {
    std::int64_t n = c.Written;
    if (c.Bcd) {
        n = (c.Written >> 12 & 15) * 1000 + (c.Written >> 8 & 15) * 100 +
            (c.Written >> 4 & 15) * 10 + (c.Written & 15);
    }
    return n == 0 ? Modulus(c) : n;
}

std::uint16_t AsRead(const PitCounter& c, std::int64_t value) {
    value %= Modulus(c);
    if (!c.Bcd)
        return static_cast<std::uint16_t>(value);
    return static_cast<std::uint16_t>((value / 1000) << 12 | (value / 100 % 10) << 8 |
                                      (value / 10 % 10) << 4 | value % 10);
}

bool GateHolds(const PitCounter& c) {
    return !c.Gate && c.Mode != 1 && c.Mode != 5;
}

void SetOut(PitCounter& c, bool high) {
    if (high && !c.Out)
        c.Rose = true;
    c.Out = high;
}

// Mode 3: high for the first (N+1)/2 clocks of the period.
bool SquareHigh(const PitCounter& c) {
    return c.Elapsed < (c.Period + 1) / 2;
}

void Load(PitCounter& c) {
    c.NullCount = false;
    c.Reached = false;
    c.StrobeLow = false;
    c.Now = PitCounter::Counting;
    switch (c.Mode) {
    case 2:
    case 3:
        c.Period = std::max<std::int64_t>(Clocks(c), 2);
        c.Value = c.Period;
        c.Elapsed = 0;
        SetOut(c, true);
        return;
    case 1:
        c.Value = Clocks(c);
        SetOut(c, false);
        return;
    default:
        c.Value = Clocks(c);
        return;
    }
}

// clocks of counting, in a few steps whatever their number.
void Advance(PitCounter& c, std::int64_t clocks) {
    while (clocks > 0 && !GateHolds(c)) {
        if (c.Now == PitCounter::Loading) {
            Load(c);
            --clocks;
            continue;
        }
        if (c.Now != PitCounter::Counting)
            return;
        const std::int64_t m = Modulus(c);
        switch (c.Mode) {
        case 2: {
            // Value clocks to the reload; OUT is low while the count is 1.
            if (clocks < c.Value) {
                c.Value -= clocks;
                SetOut(c, c.Value != 1);
                return;
            }
            const std::int64_t rest = clocks - c.Value;
            // A count written meanwhile is taken at the reload.
            c.Period = std::max<std::int64_t>(Clocks(c), 2);
            c.NullCount = false;
            c.Value = c.Period - rest % c.Period;
            c.Rose = true; // at the reload, whatever OUT is by now
            c.Out = c.Value != 1;
            return;
        }
        case 3: {
            const std::int64_t toEnd = c.Period - c.Elapsed;
            if (clocks < toEnd) {
                c.Elapsed += clocks;
                SetOut(c, SquareHigh(c));
                return;
            }
            const std::int64_t rest = clocks - toEnd;
            c.Period = std::max<std::int64_t>(Clocks(c), 2);
            c.NullCount = false;
            c.Elapsed = rest % c.Period;
            c.Rose = true; // at the start of the period
            c.Out = SquareHigh(c);
            return;
        }
        default: {
            // Modes 0, 1, 4 and 5 count down once to 0 and then go on round.
            if (c.StrobeLow) {
                c.StrobeLow = false;
                SetOut(c, true);
            }
            const std::int64_t toZero = c.Value == 0 ? m : c.Value;
            if (!c.Reached && clocks >= toZero) {
                c.Reached = true;
                if (c.Mode == 4 || c.Mode == 5) {
                    // Low for the one clock at 0, then high again.
                    if (clocks > toZero) {
                        c.Out = false;
                        SetOut(c, true);
                    } else {
                        c.Out = false;
                        c.StrobeLow = true;
                    }
                } else {
                    SetOut(c, true);
                }
            }
            c.Value = ((c.Value - clocks) % m + m) % m;
            return;
        }
        }
    }
}

// Clocks until OUT next rises; Never when it will not without a write.
std::int64_t ClocksToRise(const PitCounter& c) {
    if (GateHolds(c))
        return Never;
    if (c.Now == PitCounter::Loading)
        return 1; // looked at again once the count is in
    if (c.Now != PitCounter::Counting)
        return Never;
    switch (c.Mode) {
    case 2:
        return c.Value;
    case 3:
        return c.Period - c.Elapsed;
    case 4:
    case 5:
        if (c.StrobeLow)
            return 1;
        return c.Reached ? Never : (c.Value == 0 ? Modulus(c) : c.Value) + 1;
    default:
        return c.Reached || c.Out ? Never : (c.Value == 0 ? Modulus(c) : c.Value);
    }
}

// The count a read gives. Mode 3 counts down by two each clock, from N (an
// even N) or N - 1 in each half of the period.
std::uint16_t CountNow(const PitCounter& c) {
    if (c.Mode == 3 && c.Now == PitCounter::Counting) {
        const std::int64_t into = SquareHigh(c) ? c.Elapsed : c.Elapsed - (c.Period + 1) / 2;
        return AsRead(c, std::max<std::int64_t>(0, (c.Period & ~std::int64_t{1}) - 2 * into));
    }
    return AsRead(c, c.Value);
}

void WriteControl(PitCounter& c, std::uint8_t value) {
    const std::uint8_t access = (value >> 4) & 3;
    if (access == 0) {
        // The latch command: the count as it is now, until it is read.
        if (!c.Latched) {
            c.Latched = true;
            c.Latch = CountNow(c);
            c.ReadHigh = false;
        }
        return;
    }
    const bool gate = c.Gate;
    c = PitCounter{};
    c.Gate = gate;
    c.Programmed = true;
    c.Access = access;
    c.Mode = static_cast<std::uint8_t>((value >> 1) & 7);
    if (c.Mode > 5)
        c.Mode = static_cast<std::uint8_t>(c.Mode - 4);
    c.Bcd = (value & 1) != 0;
    c.Out = c.Mode != 0;
}

void WriteCount(PitCounter& c, std::uint8_t value) {
    if (!c.Programmed)
        return;
    if (c.Access == 1) {
        c.Written = value;
    } else if (c.Access == 2) {
        c.Written = static_cast<std::uint16_t>(value << 8);
    } else if (!c.WriteHigh) {
        c.Written = static_cast<std::uint16_t>((c.Written & 0xFF00) | value);
        c.WriteHigh = true;
        // In mode 0 the first byte stops the count and OUT goes low.
        if (c.Mode == 0) {
            c.Now = PitCounter::Idle;
            c.Out = false;
        }
        return;
    } else {
        c.Written = static_cast<std::uint16_t>((c.Written & 0x00FF) | value << 8);
        c.WriteHigh = false;
    }
    c.NullCount = true;
    switch (c.Mode) {
    case 0:
        c.Out = false;
        c.Now = PitCounter::Loading;
        return;
    case 4:
        c.Now = PitCounter::Loading;
        return;
    case 2:
    case 3:
        // A running counter takes the new count at its next reload.
        if (c.Now != PitCounter::Counting)
            c.Now = PitCounter::Loading;
        return;
    default: // 1 and 5 wait for the gate
        if (c.Now == PitCounter::Idle)
            c.Now = PitCounter::Waiting;
        return;
    }
}

std::uint8_t StatusOf(const PitCounter& c) {
    return static_cast<std::uint8_t>((c.Out ? 0x80 : 0) | (c.NullCount ? 0x40 : 0) | c.Access << 4 |
                                     c.Mode << 1 | (c.Bcd ? 1 : 0));
}

} // namespace

std::uint16_t Pit8253::Count(unsigned counter) const {
    return CountNow(State.Counters[counter % 3]);
}

void Pit8253::Reset() {
    // The 8253 has no RESET input; a kit's reset leaves the counters
    // unprogrammed, as at power on. The wiring stays.
    for (PitCounter& c : State.Counters) {
        const bool gate = c.Gate;
        c = PitCounter{};
        c.Gate = gate;
    }
    State.Remainder = 0;
}

std::uint8_t Pit8253::Read(std::uint8_t port) {
    const unsigned offset = (port - State.Base) & 3;
    if (offset == 3)
        return 0xFF; // the control word cannot be read
    PitCounter& c = State.Counters[offset];
    if (c.StatusLatched) {
        c.StatusLatched = false;
        return c.Status;
    }
    const std::uint16_t value = c.Latched ? c.Latch : Count(offset);
    std::uint8_t byte = 0;
    if (c.Access == 1) {
        byte = static_cast<std::uint8_t>(value);
        c.Latched = false;
    } else if (c.Access == 2) {
        byte = static_cast<std::uint8_t>(value >> 8);
        c.Latched = false;
    } else {
        byte = static_cast<std::uint8_t>(c.ReadHigh ? value >> 8 : value);
        if (c.ReadHigh)
            c.Latched = false;
        c.ReadHigh = !c.ReadHigh;
    }
    return byte;
}

void Pit8253::Write(std::uint8_t port, std::uint8_t value) {
    const unsigned offset = (port - State.Base) & 3;
    if (offset < 3) {
        WriteCount(State.Counters[offset], value);
        return;
    }
    const unsigned counter = value >> 6;
    if (counter < 3) {
        WriteControl(State.Counters[counter], value);
        return;
    }
    // Read-back (8254): bit 5 clear latches the counts, bit 4 clear the
    // status, of the counters whose bits 1-3 are set.
    for (unsigned i = 0; i < 3; ++i) {
        if ((value & (2u << i)) == 0)
            continue;
        PitCounter& c = State.Counters[i];
        if ((value & 0x20) == 0)
            WriteControl(c, static_cast<std::uint8_t>(i << 6));
        if ((value & 0x10) == 0 && !c.StatusLatched) {
            c.StatusLatched = true;
            c.Status = StatusOf(c);
        }
    }
}

void Pit8253::Tick(std::int64_t tStates) {
    const std::int64_t total = State.Remainder + tStates;
    const std::int64_t clocks = total / State.Divider;
    State.Remainder = total % State.Divider;
    if (clocks == 0)
        return;
    for (PitCounter& c : State.Counters)
        Advance(c, clocks);
}

bool Pit8253::TakeRise() {
    PitCounter& c = State.Counters[0];
    const bool rose = c.Rose;
    c.Rose = false;
    // The other two keep no memory of a rise: nothing is wired to them.
    State.Counters[1].Rose = State.Counters[2].Rose = false;
    return rose;
}

std::int64_t Pit8253::UntilRise() const {
    if (State.Out0 == InterruptLine::None)
        return Never;
    const std::int64_t clocks = ClocksToRise(State.Counters[0]);
    if (clocks == Never)
        return Never;
    return clocks * State.Divider - State.Remainder;
}

void Pit8253::SetGate(unsigned counter, bool high) {
    PitCounter& c = State.Counters[counter % 3];
    const bool rising = high && !c.Gate;
    c.Gate = high;
    if (!high && (c.Mode == 2 || c.Mode == 3))
        SetOut(c, true);
    if (!rising)
        return;
    switch (c.Mode) {
    case 1:
    case 5:
        // A rise starts (or starts again) the count written.
        if (c.Now != PitCounter::Idle)
            c.Now = PitCounter::Loading;
        return;
    case 2:
    case 3:
        if (c.Now == PitCounter::Counting)
            c.Now = PitCounter::Loading;
        return;
    default:
        return;
    }
}

} // namespace pelmora

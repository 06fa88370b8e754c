// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/Kdc8279.h"

#include <algorithm>
#include <utility>

namespace pelmora {

namespace {

// These flags share the status byte with the FIFO count in bits 0 to 2, so none of them may use a
// bit below 08h.
constexpr std::uint8_t StatusUnavailable = 0x80;
constexpr std::uint8_t StatusSensor = 0x40;
constexpr std::uint8_t StatusOverrun = 0x20;
constexpr std::uint8_t StatusUnderrun = 0x10;
constexpr std::uint8_t StatusFull = 0x08;

// The prescaled clock's cycles a clear keeps the display unavailable.
constexpr int ClearCycles = 16;

// One bit for each of 64 keys. Bits 6 and 7 of the code are dropped, so 05h and C5h count as the
// same key in Held, though Enter stores the full code.
std::uint64_t KeyBit(std::uint8_t code) {
    return std::uint64_t{1} << (code & 0x3F);
}

} // namespace

void Kdc8279::Reset() {
    // The RESET pin: 16 digits left entry, encoded 2-key lockout, prescaler
    // 31, the FIFO empty. The display RAM keeps what it holds.
    Kdc8279State fresh;
    // What is not carried over from here on takes the default of Kdc8279State. A new field that
    // must outlive a reset, as the wiring does, has to be copied here too.
    fresh.Base = State.Base;
    fresh.Segments = State.Segments;
    fresh.KitDigits = State.KitDigits;
    fresh.Display = State.Display;
    fresh.Waiting = std::move(State.Waiting);
    // An index into Waiting, so the two must be kept together.
    fresh.NextWaiting = State.NextWaiting;
    State = std::move(fresh);
}

void Kdc8279::Tick(std::int64_t tStates) {
    // Stopping at 0 lets ticks add up: from 25, Tick(10) and Tick(20) end at 0, as Tick(30) does.
    State.BusyFor = std::max<std::int64_t>(0, State.BusyFor - tStates);
}

std::uint8_t Kdc8279::Status() const {
    // The count has only three bits, so a FIFO of 8 shows as 7 with StatusFull set, 0Fh in all.
    const auto count = static_cast<std::uint8_t>(std::min<unsigned>(State.FifoCount, 7));
    return static_cast<std::uint8_t>(
        (State.BusyFor > 0 ? StatusUnavailable : 0) | (State.SensorError ? StatusSensor : 0) |
        (State.Overrun ? StatusOverrun : 0) | (State.Underrun ? StatusUnderrun : 0) |
        (State.FifoCount == 8 ? StatusFull : 0) | count);
}

bool Kdc8279::Irq() const {
    return SensorMode() ? State.SensorError : State.FifoCount > 0;
}

std::uint8_t Kdc8279::DigitOutput(unsigned index) const {
    const std::uint8_t ram = State.Display[index & 15];
    // A blanked half shows that half of the clear code in place of the RAM. With RAM 5Bh, clear
    // code 00h and BlankA set the output is 0Bh; the RAM itself is unchanged and shows again when
    // blanking ends.
    const std::uint8_t upper = State.BlankA ? State.ClearCode : ram;
    const std::uint8_t lower = State.BlankB ? State.ClearCode : ram;
    return static_cast<std::uint8_t>((upper & 0xF0) | (lower & 0x0F));
}

std::string Kdc8279::DisplayText(unsigned count) const {
    std::string text;
    for (unsigned i = 0; i < count; ++i)
        text += DigitText(DigitSegments(i));
    return text;
}

// Hands over one queued key, and only when the FIFO is empty, so a long queue cannot overrun it.
// The key goes straight to Enter, past Held and the lockout.
void Kdc8279::TakeWaiting() {
    if (State.FifoCount == 0 && !SensorMode() && State.NextWaiting < State.Waiting.size())
        Enter(State.Waiting[State.NextWaiting++]);
}

std::uint8_t Kdc8279::Read(std::uint8_t port) {
    // An odd distance from the base is the status and command port, an even one the data port.
    if (((port - State.Base) & 1) != 0) {
        // Comes before Status() so that a program polling the count sees the queued key; otherwise
        // it would wait for a key that only a data read brings in.
        TakeWaiting();
        return Status();
    }
    // The last read command decides what a data read returns, and display RAM goes before the
    // sensor and FIFO cases.
    if (State.ReadsDisplay) {
        const std::uint8_t value = State.Display[State.ReadAddress & 15];
        if (State.ReadIncrements)
            State.ReadAddress = static_cast<std::uint8_t>((State.ReadAddress + 1) & 15);
        return value;
    }
    if (SensorMode()) {
        const std::uint8_t value = State.Sensors[State.ReadAddress & 7];
        if (State.ReadIncrements)
            State.ReadAddress = static_cast<std::uint8_t>((State.ReadAddress + 1) & 7);
        else
            State.SensorError = false; // without auto-increment a read ends the interrupt
        return value;
    }
    TakeWaiting();
    // Reading an empty FIFO gives 0 and sets a flag that stays until a FIFO clear or a reset.
    if (State.FifoCount == 0) {
        State.Underrun = true;
        return 0;
    }
    const std::uint8_t value = State.Fifo[0];
    // The oldest character is always at index 0, so the others move down by one. The last slot
    // keeps its old byte, which FifoCount no longer covers.
    std::copy(State.Fifo.begin() + 1, State.Fifo.end(), State.Fifo.begin());
    --State.FifoCount;
    return value;
}

void Kdc8279::Write(std::uint8_t port, std::uint8_t value) {
    if (((port - State.Base) & 1) != 0)
        Command(value);
    else
        WriteDisplay(value);
}

void Kdc8279::WriteDisplay(std::uint8_t value) {
    // Joins the old and new byte by halves, an inhibited half keeping the old one. With 12h
    // stored, 34h written and InhibitA set, the result is 14h.
    auto keep = [this](std::uint8_t old, std::uint8_t byte) {
        const std::uint8_t upper = State.InhibitA ? old : byte;
        const std::uint8_t lower = State.InhibitB ? old : byte;
        return static_cast<std::uint8_t>((upper & 0xF0) | (lower & 0x0F));
    };
    const unsigned digits = Digits();
    if (RightEntry()) {
        // Calculator entry: the digits move one to the left and the new one
        // comes in at the right.
        for (unsigned i = 0; i + 1 < digits; ++i)
            State.Display[i] = State.Display[i + 1];
        State.Display[digits - 1] = keep(State.Display[digits - 1], value);
        return;
    }
    // Masking with digits - 1 wraps the address only if Digits() is a power of two: with 8 digits,
    // address 9 lands on digit 1.
    const unsigned at = State.WriteAddress & (digits - 1);
    State.Display[at] = keep(State.Display[at], value);
    if (State.WriteIncrements)
        State.WriteAddress = static_cast<std::uint8_t>((at + 1) & (digits - 1));
}

void Kdc8279::Command(std::uint8_t value) {
    // The top three bits choose the command and the low five are its operands: 90h is case 4 with
    // auto-increment on and address 0.
    switch (value >> 5) {
    case 0: // mode set
        State.Mode = static_cast<std::uint8_t>(value & 0x1F);
        return;
    case 1: // clock prescaler
        // 0 and 1 are raised to 2, so Clear never multiplies by less.
        State.Prescaler = static_cast<std::uint8_t>(std::max(2, value & 0x1F));
        return;
    case 2: // read FIFO / sensor RAM
        // This address serves data reads alone; writes have WriteAddress, so a program can read
        // keys between display writes without losing its place.
        State.ReadsDisplay = false;
        State.ReadIncrements = (value & 0x10) != 0;
        State.ReadAddress = static_cast<std::uint8_t>(value & 7);
        return;
    case 3: // read display RAM
        State.ReadsDisplay = true;
        State.ReadIncrements = (value & 0x10) != 0;
        State.ReadAddress = static_cast<std::uint8_t>(value & 15);
        return;
    case 4: // write display RAM
        State.WriteIncrements = (value & 0x10) != 0;
        State.WriteAddress = static_cast<std::uint8_t>(value & 15);
        return;
    case 5: // write inhibit and blanking
        State.InhibitA = (value & 0x08) != 0;
        State.InhibitB = (value & 0x04) != 0;
        State.BlankA = (value & 0x02) != 0;
        State.BlankB = (value & 0x01) != 0;
        return;
    case 6:
        Clear(value);
        return;
    default: // end interrupt / error mode
        State.ErrorMode = (value & 0x10) != 0;
        State.SensorError = false;
        return;
    }
}

void Kdc8279::Clear(std::uint8_t value) {
    const bool all = (value & 0x01) != 0;
    static constexpr std::uint8_t Codes[4] = {0x00, 0x00, 0x20, 0xFF};
    // Bits 3 and 2 choose the code, so DCh gives FFh. It is stored even when the display is not
    // cleared, and then still changes what DigitOutput shows for a blanked half.
    State.ClearCode = Codes[(value >> 2) & 3];
    if ((value & 0x10) != 0 || all) {
        State.Display.fill(State.ClearCode);
        State.WriteAddress = 0;
        // With prescaler 31 this is 16 * 31 = 496 T-states, during which Status() has bit 7 set;
        // Tick counts them down.
        State.BusyFor = std::int64_t{ClearCycles} * State.Prescaler;
    }
    // Keys still in Waiting are not touched, so the next read can bring one into the emptied FIFO.
    if ((value & 0x02) != 0 || all) {
        State.FifoCount = 0;
        State.Fifo.fill(0);
        State.Overrun = State.Underrun = State.SensorError = false;
        State.ReadAddress = 0;
    }
}

void Kdc8279::Enter(std::uint8_t code) {
    if (State.FifoCount == State.Fifo.size()) {
        State.Overrun = true; // the character is lost
        return;
    }
    State.Fifo[State.FifoCount++] = code;
}

void Kdc8279::KeyDown(std::uint8_t code) {
    const std::uint64_t bit = KeyBit(code);
    // A repeated press of a key already held enters nothing.
    if ((State.Held & bit) != 0)
        return;
    // Must be read before the new key's bit is added, or every key would seem to have another
    // beside it.
    const bool othersHeld = State.Held != 0;
    State.Held |= bit;
    if (SensorMode()) {
        // Bits 3 to 5 of the code choose the sensor row and bits 0 to 2 the bit in it: 1Ah sets
        // bit 2 of row 3.
        State.Sensors[(code >> 3) & 7] |= static_cast<std::uint8_t>(1u << (code & 7));
        State.SensorError = true;
        return;
    }
    // There is room for one waiting key, so a third key pressed takes the place of the second.
    if (othersHeld && !Rollover()) {
        // 2-key lockout: a second key waits until it is the only one held.
        State.LockedOut = code;
        return;
    }
    Enter(code);
}

void Kdc8279::KeyUp(std::uint8_t code) {
    const std::uint64_t bit = KeyBit(code);
    if ((State.Held & bit) == 0)
        return;
    State.Held &= ~bit;
    if (SensorMode()) {
        State.Sensors[(code >> 3) & 7] &= static_cast<std::uint8_t>(~(1u << (code & 7)));
        State.SensorError = true;
        return;
    }
    // A negative value means that no key is waiting.
    if (State.LockedOut < 0)
        return;
    const auto locked = static_cast<std::uint8_t>(State.LockedOut);
    // Hold A, then press B: releasing A leaves B alone in Held and enters it, while releasing B
    // first drops it. If further keys are still held, B goes on waiting.
    if ((State.Held & KeyBit(locked)) == 0) {
        State.LockedOut = -1; // released before its turn came
    } else if (State.Held == KeyBit(locked)) {
        State.LockedOut = -1;
        Enter(locked);
    }
}

void Kdc8279::Queue(std::vector<std::uint8_t> keys) {
    // Drops the keys already taken, using NextWaiting before it is set to 0; the new keys then go
    // behind those still waiting.
    State.Waiting.erase(State.Waiting.begin(),
                        State.Waiting.begin() + static_cast<std::ptrdiff_t>(State.NextWaiting));
    State.NextWaiting = 0;
    State.Waiting.insert(State.Waiting.end(), keys.begin(), keys.end());
}

} // namespace pelmora

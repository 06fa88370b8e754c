// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 8279 keyboard/display controller: a data port at its base and the
// command/status port above it (a kit's C0h and C1h).
//
// Commands (the top three bits of a byte written to the command port):
//   000DDKKK  mode set: DD 00 8 digits left entry, 01 16 left, 10 8 right,
//             11 16 right; KKK 000/001 scanned keyboard with 2-key lockout,
//             010/011 N-key rollover, 100/101 sensor matrix, 110/111
//             strobed input (taken as scanned, 2-key lockout)
//   001PPPPP  clock prescaler (2 to 31; 0 and 1 count as 2)
//   010AXAAA  read the FIFO (the sensor RAM row AAA in sensor mode), A auto-increment
//   011AAAAA  read the display RAM from AAAA, A auto-increment
//   100AAAAA  write the display RAM from AAAA, A auto-increment
//   1010IIBB  inhibit writes to / blank the upper (A) and lower (B) nibbles
//   110ECCFA  clear: E the display, with CC 0x zeros, 10 20h, 11 ones; F
//             the FIFO and its errors; A both (the display with the CC code).
//             The display then reads as unavailable in the status for 16
//             cycles of the prescaled clock (160 us at the 100 kHz a kit
//             sets); writes in that time are kept
//   111Exxxx  end interrupt (sensor mode), error mode E
// Status (read from the command port): bit 7 display unavailable, 6 sensor
// closure / error, 5 overrun, 4 underrun, 3 FIFO full, 2-0 characters in the
// FIFO. A FIFO byte is CNTL, SHIFT, scan row (3 bits), return line (3 bits).
//
// Keys come from outside through KeyDown/KeyUp/PressKey (the window's
// keypad) or wait in a queue (Queue) and enter the FIFO one at a time when
// the program reads the status or the FIFO and finds it empty (the runner's
// --keys): a program that polls for a key gets the next one.

#include "devices/Device.h"
#include "devices/SegmentMap.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pelmora {

struct Kdc8279State {
    unsigned Base = 0xC0;
    // The wiring of the kit's digits to the display outputs.
    SegmentMap Segments;
    // How many of the digits the kit has (from the left).
    unsigned KitDigits = 6;
    // 000DDKKK as last set; after reset 16 digits, left entry, encoded
    // scan with 2-key lockout.
    std::uint8_t Mode = 0x08;
    std::uint8_t Prescaler = 31;
    std::array<std::uint8_t, 16> Display{};
    std::uint8_t WriteAddress = 0, ReadAddress = 0;
    bool WriteIncrements = false, ReadIncrements = false;
    // Which RAM a data port read gives: the FIFO (or sensor RAM) or the
    // display RAM, as the last read command chose.
    bool ReadsDisplay = false;
    std::array<std::uint8_t, 8> Fifo{};
    std::uint8_t FifoCount = 0;
    std::array<std::uint8_t, 8> Sensors{};
    bool Overrun = false, Underrun = false, SensorError = false;
    bool InhibitA = false, InhibitB = false, BlankA = false, BlankB = false;
    bool ErrorMode = false;
    // The byte a clear fills the display with and a blanked nibble shows.
    std::uint8_t ClearCode = 0x00;
    // T-states the display stays unavailable after a clear.
    std::int64_t BusyFor = 0;
    // Keys held down, one bit per scan row and return line; and a key that
    // 2-key lockout keeps out until it is the only one held.
    std::uint64_t Held = 0;
    int LockedOut = -1;
    // Keys typed ahead, entered when the program looks for one (Queue).
    std::vector<std::uint8_t> Waiting;
    std::size_t NextWaiting = 0;

    bool operator==(const Kdc8279State&) const = default;
};

class Kdc8279 : public PlainDevice<Kdc8279, Kdc8279State> {
public:
    explicit Kdc8279(unsigned base = 0xC0) { State.Base = base; }

    std::string Name() const override { return "8279 keyboard/display"; }
    PortRange Ports() const override { return {State.Base, 2}; }
    std::uint8_t Read(std::uint8_t port) override;
    void Write(std::uint8_t port, std::uint8_t value) override;
    void Tick(std::int64_t tStates) override;
    void Reset() override;

    // 8 or 16 digits, by the mode set.
    unsigned Digits() const { return (State.Mode & 0x08) ? 16u : 8u; }
    bool RightEntry() const { return (State.Mode & 0x10) != 0; }
    // The segment byte of digit index (0 the leftmost) as the outputs drive
    // it: the display RAM with blanked nibbles shown as the clear code.
    std::uint8_t DigitOutput(unsigned index) const;
    // The segments lit on digit index, through the wiring.
    std::uint8_t DigitSegments(unsigned index) const {
        return State.Segments.Lit(DigitOutput(index));
    }
    // The first count digits as text, each a character (SegmentCharacter)
    // and its point: "HELP    ".
    std::string DisplayText(unsigned count) const;
    void SetSegments(const SegmentMap& map) { State.Segments = map; }
    unsigned KitDigits() const { return State.KitDigits; }
    void SetKitDigits(unsigned count) { State.KitDigits = count; }
    const SegmentMap& Segments() const { return State.Segments; }
    // The status word as a read would give it, without its side effects.
    std::uint8_t Status() const;
    // The interrupt request pin: a character in the FIFO (keyboard modes),
    // a sensor change not yet ended (sensor mode).
    bool Irq() const;

    // A key at a scan row and return line, with the SHIFT and CNTL inputs:
    // the FIFO byte it makes (code, as in the status comment above).
    void KeyDown(std::uint8_t code);
    void KeyUp(std::uint8_t code);
    void PressKey(std::uint8_t code) {
        KeyDown(code);
        KeyUp(code);
    }
    // Keys to enter, in order, whenever the program finds the FIFO empty.
    void Queue(std::vector<std::uint8_t> keys);
    std::size_t KeysWaiting() const { return State.Waiting.size() - State.NextWaiting; }

    const Kdc8279State& Now() const { return State; }

private:
    bool SensorMode() const { return (State.Mode & 0x06) == 0x04; }
    bool Rollover() const { return (State.Mode & 0x06) == 0x02; }
    void Enter(std::uint8_t code);
    void TakeWaiting();
    void Command(std::uint8_t value);
    void WriteDisplay(std::uint8_t value);
    void Clear(std::uint8_t value);
};

} // namespace pelmora

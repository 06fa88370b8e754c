// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 8255 programmable peripheral interface: ports A, B and C and the
// control register at four ports from a base. Mode 0 (each port input or
// output, port C in two halves), mode 1 (strobed input or output on port A
// or B, with its handshake on port C) and the bit set/reset word of port C.
// A mode 2 word is taken as mode 0 with the same directions.
//
// Mode 1 handshake bits of port C (the others stay mode 0 bits):
//   group A input:  PC4 STB (in), PC5 IBF, PC3 INTR; INTE A set by BSR of PC4
//   group A output: PC6 ACK (in), PC7 OBF (low when full), PC3 INTR; INTE by PC6
//   group B input:  PC2 STB, PC1 IBF, PC0 INTR; output: PC2 ACK, PC1 OBF, PC0
//   INTR; INTE B set by BSR of PC2
// A read of port C gives them, with INTE in place of STB or ACK. INTR is
// INTE and a byte to read (input) or room for one (output).

#include "devices/Device.h"

#include <cstdint>

namespace pelmora {

struct Ppi8255State {
    unsigned Base = 0x80;
    // The word the chip was last set to; after reset every port is an input.
    std::uint8_t Control = 0x9B;
    // What the chip drives on an output port: written by OUT, zero after a
    // mode word.
    std::uint8_t LatchA = 0, LatchB = 0, LatchC = 0;
    // What the outside world puts on the pins of an input port (switches).
    std::uint8_t PinsA = 0, PinsB = 0, PinsC = 0;
    // Mode 1: the bytes strobed in, the buffers full (IBF; OBF low), INTE.
    std::uint8_t StrobedA = 0, StrobedB = 0;
    bool FullA = false, FullB = false;
    bool InteA = false, InteB = false;

    bool operator==(const Ppi8255State&) const = default;
};

class Ppi8255 : public PlainDevice<Ppi8255, Ppi8255State> {
public:
    enum class Port { A = 0, B = 1, C = 2 };

    explicit Ppi8255(unsigned base = 0x80) : PlainDevice(Ppi8255State{.Base = base}) {}

    std::string Name() const override { return "8255 PPI"; }
    PortRange Ports() const override { return {State.Base, 4}; }
    std::uint8_t Read(std::uint8_t port) override;
    void Write(std::uint8_t port, std::uint8_t value) override;
    void Tick(std::int64_t) override {}
    void Reset() override;

    // The pins as the chip drives them: the latch where the port (or the
    // half of port C) is an output, else what the outside puts there.
    std::uint8_t Pins(Port port) const;
    // The outside world sets the pins; an output port ignores them.
    void SetInputs(Port port, std::uint8_t value);
    // Which bits of the port the chip drives.
    std::uint8_t OutputMask(Port port) const;

    // Mode 1 of port A or B (C has none), an input or an output.
    bool Strobed(Port port) const;
    // The outside world strobes a byte into an input port (STB low and
    // back), or takes the byte of an output port (ACK low and back). False,
    // with nothing changed, when the port is not in mode 1 that way round.
    bool Strobe(Port port, std::uint8_t value);
    bool Acknowledge(Port port);
    // The group's INTR output, and its buffer full (IBF, or OBF low).
    bool Intr(Port port) const;
    bool BufferFull(Port port) const { return port == Port::A ? State.FullA : State.FullB; }

    const Ppi8255State& Now() const { return State; }
};

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 8255 programmable peripheral interface: ports A, B and C and the
// control register at four ports from a base. Mode 0 (each port input or
// output, port C in two halves) and the bit set/reset word of port C.
// Mode 1 and 2 words are taken as mode 0 with the same directions.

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

    const Ppi8255State& Now() const { return State; }
};

} // namespace pelmora

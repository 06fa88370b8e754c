// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/Ppi8255.h"

namespace pelmora {

namespace {

// Control word bits of a mode word: a set bit makes the part an input.
constexpr std::uint8_t InputA = 0x10;
constexpr std::uint8_t InputCUpper = 0x08;
constexpr std::uint8_t InputB = 0x02;
constexpr std::uint8_t InputCLower = 0x01;

std::uint8_t Mixed(std::uint8_t latch, std::uint8_t pins, std::uint8_t outputs) {
    return static_cast<std::uint8_t>((latch & outputs) | (pins & ~outputs));
}

} // namespace

std::uint8_t Ppi8255::OutputMask(Port port) const {
    const std::uint8_t c = State.Control;
    switch (port) {
    case Port::A:
        return (c & InputA) ? 0x00 : 0xFF;
    case Port::B:
        return (c & InputB) ? 0x00 : 0xFF;
    case Port::C:
        return static_cast<std::uint8_t>(((c & InputCUpper) ? 0x00 : 0xF0) |
                                         ((c & InputCLower) ? 0x00 : 0x0F));
    }
    return 0;
}

std::uint8_t Ppi8255::Pins(Port port) const {
    switch (port) {
    case Port::A:
        return Mixed(State.LatchA, State.PinsA, OutputMask(port));
    case Port::B:
        return Mixed(State.LatchB, State.PinsB, OutputMask(port));
    case Port::C:
        return Mixed(State.LatchC, State.PinsC, OutputMask(port));
    }
    return 0;
}

void Ppi8255::SetInputs(Port port, std::uint8_t value) {
    (port == Port::A ? State.PinsA : port == Port::B ? State.PinsB : State.PinsC) = value;
}

void Ppi8255::Reset() {
    // Every port an input, the latches clear; the switches stay where they are.
    State.Control = 0x9B;
    State.LatchA = State.LatchB = State.LatchC = 0;
}

std::uint8_t Ppi8255::Read(std::uint8_t port) {
    const unsigned offset = (port - State.Base) & 3;
    // The control register cannot be read back: the data bus floats high.
    if (offset == 3)
        return 0xFF;
    return Pins(static_cast<Port>(offset));
}

void Ppi8255::Write(std::uint8_t port, std::uint8_t value) {
    switch ((port - State.Base) & 3) {
    case 0:
        State.LatchA = value;
        return;
    case 1:
        State.LatchB = value;
        return;
    case 2:
        State.LatchC = value;
        return;
    default:
        break;
    }
    if (value & 0x80) {
        // A mode word clears every output latch, as the chip does.
        State.Control = value;
        State.LatchA = State.LatchB = State.LatchC = 0;
        return;
    }
    // Bit set/reset: bits 3-1 pick the bit of port C, bit 0 is its value.
    const auto bit = static_cast<std::uint8_t>(1u << ((value >> 1) & 7));
    State.LatchC =
        static_cast<std::uint8_t>((value & 1) ? (State.LatchC | bit) : (State.LatchC & ~bit));
}

} // namespace pelmora

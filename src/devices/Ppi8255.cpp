// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/Ppi8255.h"

namespace pelmora {

namespace {

// Control word bits of a mode word: a set bit makes the part an input.
constexpr std::uint8_t InputA = 0x10;
constexpr std::uint8_t InputCUpper = 0x08;
constexpr std::uint8_t InputB = 0x02;
constexpr std::uint8_t InputCLower = 0x01;

constexpr std::uint8_t ModeOneB = 0x04;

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

bool Ppi8255::Strobed(Port port) const {
    if (port == Port::A)
        return ((State.Control >> 5) & 3) == 1;
    return port == Port::B && (State.Control & ModeOneB) != 0;
}

bool Ppi8255::Intr(Port port) const {
    if (!Strobed(port))
        return false;
    const bool input = (State.Control & (port == Port::A ? InputA : InputB)) != 0;
    const bool full = BufferFull(port);
    return (port == Port::A ? State.InteA : State.InteB) && (input ? full : !full);
}

bool Ppi8255::Strobe(Port port, std::uint8_t value) {
    if (!Strobed(port) || OutputMask(port) != 0)
        return false;
    (port == Port::A ? State.StrobedA : State.StrobedB) = value;
    (port == Port::A ? State.FullA : State.FullB) = true;
    return true;
}

bool Ppi8255::Acknowledge(Port port) {
    if (!Strobed(port) || OutputMask(port) == 0)
        return false;
    (port == Port::A ? State.FullA : State.FullB) = false;
    return true;
}

std::uint8_t Ppi8255::Pins(Port port) const {
    switch (port) {
    case Port::A:
        return Mixed(State.LatchA, State.PinsA, OutputMask(port));
    case Port::B:
        return Mixed(State.LatchB, State.PinsB, OutputMask(port));
    case Port::C:
        break;
    }
    std::uint8_t c = Mixed(State.LatchC, State.PinsC, OutputMask(Port::C));
    // The handshake bits of a group in mode 1, with INTE where a read sees
    // it (at STB or ACK).
    if (Strobed(Port::A)) {
        const bool in = OutputMask(Port::A) == 0;
        c &= static_cast<std::uint8_t>(in ? ~0x38 : ~0xC8);
        c |= static_cast<std::uint8_t>(Intr(Port::A) ? 0x08 : 0);
        if (in)
            c |= static_cast<std::uint8_t>((State.FullA ? 0x20 : 0) | (State.InteA ? 0x10 : 0));
        else
            c |= static_cast<std::uint8_t>((State.FullA ? 0 : 0x80) | (State.InteA ? 0x40 : 0));
    }
    if (Strobed(Port::B)) {
        const bool in = OutputMask(Port::B) == 0;
        c &= static_cast<std::uint8_t>(~0x07);
        c |= static_cast<std::uint8_t>((Intr(Port::B) ? 0x01 : 0) | (State.InteB ? 0x04 : 0));
        c |= static_cast<std::uint8_t>((State.FullB == in) ? 0x02 : 0);
    }
    return c;
}

void Ppi8255::SetInputs(Port port, std::uint8_t value) {
    (port == Port::A ? State.PinsA : port == Port::B ? State.PinsB : State.PinsC) = value;
}

void Ppi8255::Reset() {
    // Every port an input, the latches clear; the switches stay where they are.
    State.Control = 0x9B;
    State.LatchA = State.LatchB = State.LatchC = 0;
    State.FullA = State.FullB = State.InteA = State.InteB = false;
}

std::uint8_t Ppi8255::Read(std::uint8_t port) {
    const unsigned offset = (port - State.Base) & 3;
    // The control register cannot be read back: the data bus floats high.
    if (offset == 3)
        return 0xFF;
    const auto which = static_cast<Port>(offset);
    if (which != Port::C && Strobed(which) && OutputMask(which) == 0) {
        // The byte strobed in; the read empties the buffer.
        (which == Port::A ? State.FullA : State.FullB) = false;
        return which == Port::A ? State.StrobedA : State.StrobedB;
    }
    return Pins(which);
}

void Ppi8255::Write(std::uint8_t port, std::uint8_t value) {
    switch ((port - State.Base) & 3) {
    case 0:
        State.LatchA = value;
        if (Strobed(Port::A) && OutputMask(Port::A) != 0)
            State.FullA = true; // OBF low until the outside acknowledges
        return;
    case 1:
        State.LatchB = value;
        if (Strobed(Port::B) && OutputMask(Port::B) != 0)
            State.FullB = true;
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
        State.FullA = State.FullB = State.InteA = State.InteB = false;
        return;
    }
    // Bit set/reset: bits 3-1 pick the bit of port C, bit 0 is its value;
    // in mode 1 the bit at STB or ACK is the group's INTE.
    const unsigned which = (value >> 1) & 7;
    const bool set = (value & 1) != 0;
    if (Strobed(Port::A) && which == (OutputMask(Port::A) == 0 ? 4u : 6u)) {
        State.InteA = set;
        return;
    }
    if (Strobed(Port::B) && which == 2) {
        State.InteB = set;
        return;
    }
    const auto bit = static_cast<std::uint8_t>(1u << which);
    State.LatchC =
        static_cast<std::uint8_t>((value & 1) ? (State.LatchC | bit) : (State.LatchC & ~bit));
}

} // namespace pelmora

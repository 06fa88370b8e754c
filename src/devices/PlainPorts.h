// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ports as they are with nothing attached, and every port no device
// claims: 256 latches; OUT stores the byte, IN reads back what is there (the
// last OUT, or what the memory grid put in). As a port bus it is the default
// of every run: a burst with nothing attached indexes the array, as it did
// before there were devices.

#include <array>
#include <cstdint>

namespace pelmora {

using PortLatches = std::array<std::uint8_t, 256>;

// The bus of a burst over the latches alone (AttachedDevices.h has the other).
struct PlainPorts {
    std::uint8_t* Latches;

    std::uint8_t In(std::uint8_t port, std::int64_t) const { return Latches[port]; }
    void Out(std::uint8_t port, std::uint8_t value, std::int64_t) const { Latches[port] = value; }
};

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The kit's parts at the ports, as the Kit window reads and drives them: a
// port an 8255 claims has pins (its latch where it is an output, what the
// outside drives where it is an input); every other port is the plain latch.

#include "kit/core/KitSettings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

struct MachineState;
class Ppi8255;

// The pins of the port as an LED or a digit wired to it sees them.
std::uint8_t PortPins(const MachineState& m, unsigned port);
// The switches (or a key) put value on the port: an 8255 port's input
// pins, else the plain latch that IN reads. False for a port that no
// switch can drive (an 8255's control register, another chip's port).
bool DrivePort(MachineState& m, unsigned port, std::uint8_t value);

// The wiring options of a chip of that kind (as devices/DeviceKinds.h's
// Configure takes them) that the kit's settings give.
std::vector<std::string> KitWiring(const KitSettings& kit, std::string_view kind);

// Attaches the kit's chips in place of whatever was attached, at the
// machine's T-state count; a refusal (two chips on one port, a chip past
// FFh) is the message naming both, and then nothing changes.
[[nodiscard]] std::string AttachKit(const KitSettings& kit, MachineState& m);

} // namespace pelmora

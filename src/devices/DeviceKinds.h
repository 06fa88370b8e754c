// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The chips a program may have on its ports, by the names the runner and
// the settings use ("8255"), and their wiring as text: options NAME=VALUE
// that the runner's --device takes after the base (8279@C0,segments=abcdefgp)
// and a .kit file keeps.

#include "devices/Device.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

// The chip of that kind with its first port at base; null for a kind
// there is none of.
std::unique_ptr<Device> MakeDevice(std::string_view kind, unsigned base);

// The kinds for messages ("8254" is the 8253 with its read-back command,
// which this 8253 takes too).
inline constexpr std::string_view DeviceKindList = "8253, 8254, 8255, 8279";

// Sets one wiring option ("segments=abcdefgp") on the chip; the message
// why not (an option the chip has not, a value out of range), else empty.
//   8253: out0=rst7.5|trap|none (the input OUT0 drives; none by default),
//         divider=N (T-states per count, 1 to 65535; 2 by default)
//   8279: segments=MAP (SegmentMap.h), digits=N (1 to 16, the kit's digits
//         that --display and the window show; 6 by default)
[[nodiscard]] std::string Configure(Device& device, std::string_view option);

// The options that differ from the chip's defaults, in the form Configure
// takes: what a .kit file writes.
std::vector<std::string> WiringOf(const Device& device);

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The chips a program may have on its ports, by the names the runner and
// the settings use ("8255").

#include "devices/Device.h"

#include <memory>
#include <string_view>

namespace pelmora {

// The chip of that kind with its first port at base; null for a kind
// there is none of.
std::unique_ptr<Device> MakeDevice(std::string_view kind, unsigned base);

// The kinds for messages: "8255".
inline constexpr std::string_view DeviceKindList = "8255";

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/MachineState.h"

#include <cstdint>
#include <optional>

namespace pelmora {

// The address a call at PC returns to, when the instruction there is CALL
// or a conditional call whose condition holds (with the full set also RST n,
// and an interrupt about to be taken; with the chip RSTV when V is set);
// nothing otherwise. Step Over runs
// until it is back there.
std::optional<std::uint16_t> TakenCallReturn(const MachineState& m);

} // namespace pelmora

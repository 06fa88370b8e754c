// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The diagram in words: its heading, and the cycles with their values for
// a screen reader and the SVG's description.

#include "timing/core/Waveform.h"

#include <string>

namespace pelmora {

// "8003h  STA 9000  13 T-states", with "condition met" or "condition not
// met" after a conditional instruction.
std::string WaveformHeading(const Waveform& wave);

// The heading, then each machine cycle: "M1 Opcode Fetch, T1 to T4,
// address 8003h, opcode 32h. M2 Memory Read, T5 to T7, address 8004h,
// data 00h. ..."
std::string DescribeWaveform(const Waveform& wave);

} // namespace pelmora

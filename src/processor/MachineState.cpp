// SPDX-License-Identifier: GPL-3.0-or-later
#include "processor/MachineState.h"

namespace pelmora {

// Joins two 8-bit registers into a word, the first as high byte: B = 12h and C = 34h give 1234h.
std::uint16_t MachineState::GetRegPair(int code, bool usePSW) const {
    switch (code) {
    case 0:
        return static_cast<std::uint16_t>(B << 8 | C);
    case 1:
        return static_cast<std::uint16_t>(D << 8 | E);
    case 2:
        return HL();
    // Codes outside 0 to 3 land here too, unchecked.
    default:
        return usePSW ? static_cast<std::uint16_t>(A << 8 | GetFlags()) : SP;
    }
}

} // namespace pelmora

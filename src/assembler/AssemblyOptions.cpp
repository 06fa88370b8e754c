// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/AssemblyOptions.h"

namespace pelmora {

// Builds the wording about the fuller instruction set, the message embedding the menu path so both
// stay alike.
std::string FullSetChoice() {
    return "CPU > Full 8085 Instruction Set";
}

std::string NeedsFullSetMessage(std::string_view mnemonic) {
    return std::string(mnemonic) + " needs the whole documented 8085: " + FullSetChoice();
}

} // namespace pelmora

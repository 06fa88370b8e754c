// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// Which language the assembler reads. Classic is the small one-pass
// language of the original program; Extended is the Intel assembler's
// dialect (ORG, EQU, DB, expressions ...) that textbooks and lab manuals use.
enum class AssemblySyntax { Classic, Extended };

struct AssemblyOptions {
    AssemblySyntax Syntax = AssemblySyntax::Classic;
    // Numbers without a suffix in the extended syntax: 16 (as on trainer
    // kits) or 10 (the Intel rules). RADIX in the source changes it.
    int Radix = 16;
};

// Where the user switches on the instructions beyond the default set, as
// the window names it. Every message that sends the user there says it
// through this one function.
std::string FullSetChoice();

// "RST needs the whole documented 8085: CPU > Full 8085 Instruction Set".
std::string NeedsFullSetMessage(std::string_view mnemonic);

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/Breakpoints.h"

#include <algorithm>
#include <cstdio>

namespace pelmora {

// Keeps marked source lines in an ordered set and maps lines to addresses and back by binary
// search over the program's instructions. Toggle and Assign go through Set, whose check keeps
// lines below 1 out. Addresses resolves each marked line through AddressOfLine.
void Breakpoints::Set(int line, bool on) {
    if (line < 1)
        return;
    if (on)
        Marked.insert(line);
    else
        Marked.erase(line);
}

bool Breakpoints::Toggle(int line) {
    Set(line, !Has(line));
    return Has(line);
}

void Breakpoints::Assign(std::span<const int> lines) {
    Marked.clear();
    for (const int line : lines)
        Set(line, true);
}

std::vector<std::uint16_t>
Breakpoints::Addresses(std::span<const AssembledInstruction> program) const {
    std::vector<std::uint16_t> addresses;
    for (const int line : Marked) {
        if (const auto address = AddressOfLine(program, line))
            addresses.push_back(*address);
    }
    // Lines ascend and so do their instructions; two lines may share one.
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    return addresses;
}

std::optional<std::uint16_t> AddressOfLine(std::span<const AssembledInstruction> program,
                                           int line) {
    // The instructions are in address order; in the classic syntax that is
    // line order too, but ORG segments may stand in any order. The first
    // instruction of the nearest line at or after line, by address.
    const AssembledInstruction* best = nullptr;
    for (const AssembledInstruction& instruction : program) {
        if (instruction.Line >= line && (best == nullptr || instruction.Line < best->Line))
            best = &instruction;
    }
    if (best == nullptr)
        return std::nullopt;
    return best->Address;
}

int LineOfAddress(std::span<const AssembledInstruction> program, std::uint16_t address) {
    const auto at = std::lower_bound(program.begin(), program.end(), address,
                                     [](const AssembledInstruction& instruction, std::uint16_t a) {
                                         return instruction.Address < a;
                                     });
    // The search can land past the address: 8001h, inside a three-byte instruction at 8000h, finds
    // the next one and gives 0.
    return at != program.end() && at->Address == address ? at->Line : 0;
}

std::string BreakpointMessage(int line, std::uint16_t address) {
    char text[48];
    std::snprintf(text, sizeof text, "Breakpoint at line %d (%04Xh)", line, address);
    return text;
}

} // namespace pelmora

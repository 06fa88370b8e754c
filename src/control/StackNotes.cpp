// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/StackNotes.h"

#include "processor/OpcodeDescription.h"

#include <cstdio>

namespace pelmora {

namespace {

std::string Where(std::uint16_t address, int line) {
    char buf[40];
    if (line > 0)
        std::snprintf(buf, sizeof buf, " at %04Xh (line %d)", address, line);
    else
        std::snprintf(buf, sizeof buf, " at %04Xh", address);
    return buf;
}

} // namespace

void StackNotes::Record(const MachineState& before, const MachineState& after,
                        const ExecutedCycles& cycles, int line) {
    bool pushed = false;
    for (const BusCycle& c : cycles.Cycles) {
        if (c.Kind != BusCycleKind::MemoryWrite)
            continue;
        Notes.erase(c.Address);
        Notes.erase(static_cast<std::uint16_t>(c.Address - 1));
        pushed = true;
    }
    const std::uint16_t top = after.SP;
    if (!pushed || top != static_cast<std::uint16_t>(before.SP - 2))
        return;
    const auto value = static_cast<std::uint16_t>(
        after.Memory[static_cast<std::uint16_t>(top + 1)] << 8 | after.Memory[top]);
    if (cycles.Interrupt) {
        Notes[top] = {"return address of " + cycles.Text + " taken" + Where(before.PC, 0), value};
        return;
    }
    const OpcodeDescription& d = Describe(before.Memory[before.PC]);
    if (d.Mnemonic == "PUSH")
        Notes[top] = {cycles.Text + Where(before.PC, line), value};
    else if (d.Group == InstructionGroup::Branch || d.Mnemonic == "RST")
        Notes[top] = {"return address of " +
                          std::string(d.Mnemonic == "RST" ? cycles.Text : d.Mnemonic) +
                          Where(before.PC, line),
                      value};
}

std::vector<StackWord> StackNotes::Read(const MachineState& m, std::uint16_t sp, int count) const {
    std::vector<StackWord> words;
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::uint16_t>(sp + 2 * i);
        StackWord w;
        w.Address = at;
        w.Value = static_cast<std::uint16_t>(m.Memory[static_cast<std::uint16_t>(at + 1)] << 8 |
                                             m.Memory[at]);
        if (const auto it = Notes.find(at); it != Notes.end() && it->second.Value == w.Value)
            w.Note = it->second.Text;
        words.push_back(std::move(w));
    }
    return words;
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/StackNotes.h"

#include "processor/OpcodeDescription.h"

#include <cstdio>

namespace pelmora {

namespace {

// Remembers which instruction or interrupt put each word on the stack. Each recorded step first
// drops the notes of the bytes it wrote and then, if it looks like a push, stores a new note
// together with the pushed value. Read shows a note only while memory still holds that value.
// Notes are keyed by a word's low address, so steps must be recorded in the order they ran.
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
        // A written byte can be the low half of a word noted at its own address or the high half
        // of one noted just below. A write to 8FFFh drops the notes at 8FFFh and 8FFEh.
        Notes.erase(c.Address);
        Notes.erase(static_cast<std::uint16_t>(c.Address - 1));
        pushed = true;
    }
    const std::uint16_t top = after.SP;
    // A push both writes memory and lowers SP by two. The cast keeps the test true when SP wraps
    // from 0000h to FFFEh.
    if (!pushed || top != static_cast<std::uint16_t>(before.SP - 2))
        return;
    const auto value = static_cast<std::uint16_t>(
        after.Memory[static_cast<std::uint16_t>(top + 1)] << 8 | after.Memory[top]);
    // The opcode comes from the state before the step, because the push may have overwritten the
    // instruction itself.
    Put(top, value,
        NoteOf(before.Memory[before.PC], cycles.Interrupt, cycles.Text, before.PC, line));
}

std::string StackNotes::NoteOf(std::uint8_t opcode, bool interrupt, const std::string& text,
                               std::uint16_t pc, int line) {
    // Tested first, since with an interrupt the opcode at pc is not what pushed the word.
    if (interrupt)
        return "return address of " + text + " taken" + Where(pc, 0);
    const OpcodeDescription& d = Describe(opcode);
    if (d.Mnemonic == "PUSH")
        return text + Where(pc, line);
    if (d.Group == InstructionGroup::Branch || d.Mnemonic == "RST")
        return "return address of " + std::string(d.Mnemonic == "RST" ? text : d.Mnemonic) +
               Where(pc, line);
    return {};
}

void StackNotes::Put(std::uint16_t top, std::uint16_t value, std::string note) {
    if (note.empty())
        Notes.erase(top);
    else
        Notes[top] = {std::move(note), value};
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

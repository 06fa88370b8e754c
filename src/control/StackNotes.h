// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What put each word on the stack: kept from the steps of a run, so that a
// stack reading can say "return address of CALL at 8012h (line 14)" or
// "PUSH B at 8020h (line 19)". A byte written over by anything else loses
// its note.

#include "control/BusCycles.h"
#include "processor/MachineState.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pelmora {

struct StackWord {
    std::uint16_t Address = 0;
    std::uint16_t Value = 0;
    std::string Note; // empty when nothing known put it there
};

class StackNotes {
public:
    // One step from before to after, its cycles and the source line of its
    // instruction (0 for none).
    void Record(const MachineState& before, const MachineState& after, const ExecutedCycles& cycles,
                int line);
    // The count words from sp upwards in m's memory.
    std::vector<StackWord> Read(const MachineState& m, std::uint16_t sp, int count) const;
    std::vector<StackWord> Read(const MachineState& m, int count) const {
        return Read(m, m.SP, count);
    }

    // The note of a word that the instruction opcode at pc (its text
    // "PUSH B", "RST 1"), or an interrupt taken there (its text "RST 7.5"),
    // pushed; empty for anything else.
    static std::string NoteOf(std::uint8_t opcode, bool interrupt, const std::string& text,
                              std::uint16_t pc, int line);
    // The word at top, holding value, has this note (none when empty).
    void Put(std::uint16_t top, std::uint16_t value, std::string note);
    // No notes: a new program.
    void Clear() { Notes.clear(); }

private:
    struct Note {
        std::string Text;
        std::uint16_t Value = 0; // the word it was put there with
    };
    // By the word's low address. A word that no longer holds its value
    // was written over by a step that was not recorded: its note is not shown.
    std::map<std::uint16_t, Note> Notes;
};

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control/StackNotes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pelmora {

class HistoryLog;
struct MachineState;

// The window's stack notes, read from the history rather than from a
// recorder on every instruction: a plain Run costs nothing for them. When
// asked, the steps since the last answer are executed once more on a copy
// (the history's Replay) and recorded; the notes at earlier positions are
// kept, so that Step Back finds them there. A stretch longer than
// MaxReplay is looked at only in its last MaxReplay steps: a word pushed
// before that has no note.
class StackNoteLog {
public:
    static constexpr std::int64_t MaxReplay = 1'000'000;

    // lineOf gives the source line of an instruction's address (0 for none).
    explicit StackNoteLog(std::function<int(std::uint16_t)> lineOf);
    ~StackNoteLog();

    // The notes at the log's present position; or, when machine stands one
    // instruction past it (Single Step and Slow Run show a step before the
    // history takes it in), at machine's.
    const StackNotes& Notes(HistoryLog& log, const MachineState& machine);
    // Figures: steps executed again for the notes so far.
    std::int64_t ReplayedSteps() const { return Replayed; }

private:
    struct Checkpoint {
        std::int64_t Position = 0;
        std::uint64_t Mark = 0; // the log's BackCount when it was made
        StackNotes Notes;
    };
    void Step(MachineState& w, StackNotes& notes);
    const StackNotes& NotesAtLog(HistoryLog& log);

    std::function<int(std::uint16_t)> LineOf;
    std::array<bool, 256> MayPush{};
    std::vector<Checkpoint> Checkpoints; // by position
    // Work: the state at position WorkAt, while the history has not gone
    // back before it since BackCount was WorkMark.
    std::unique_ptr<MachineState> Work, Ahead;
    std::int64_t WorkAt = -1;
    std::uint64_t WorkMark = 0;
    StackNotes AheadNotes;
    std::int64_t Replayed = 0;
};

} // namespace pelmora

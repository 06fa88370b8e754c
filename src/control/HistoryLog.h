// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What has happened to the machine since the last assembly, kept so that any
// earlier state can be had again: Step Back and Run Back.
//
// Positions. The start of history (the state after assembly) is position 0.
// Every instruction executed and every edit from outside (registers, flags,
// memory and port bytes, a data-file load, Clear, Reset, the Reset after a
// timing report) moves one position on. Step Back goes one position back.
// An opcode that the executor does not implement changes nothing, PC
// included, so Run repeats it until Stop: those steps are no positions.
//
// What is kept. The machine is deterministic; only edits come from outside.
// So the log keeps every edit with its position (each changed field and byte,
// before and after), and snapshots of the whole machine: the start, then at
// the run loop's polls, at least SnapshotSpacing positions apart (so Single
// Step and Slow Run take one every so many steps). As snapshots age they are
// thinned: the gaps between those kept grow with their distance from the
// present, and their number stays within the memory budget however long the
// run. An earlier state is the nearest snapshot at or before it, run forward
// with the executor (ExecuteSteps), with the edits applied at their
// positions. Stepping back over an edit needs no replay: its before values
// are put back. A long replay leaves snapshots behind it, closer and closer
// to where it lands, so that the next Step Back there is short.
//
// Edits are found by comparison, nobody reports them: the log keeps a copy
// of the state it last knew and compares the machine with it (Sync) when a
// command starts and after each poll of a run. So everything the user
// changed between two commands, or during one poll, is one edit.
//
// Halted alone. A change of nothing but Halted (set by Single Step and Slow
// Run when PC leaves the code, cleared at the end of a Slow Run) is no
// position of its own: nothing on screen would change if Step Back undid it.
// It belongs to the position before it, and undoing that position undoes it.
//
// Going back cuts off the future: what runs next starts a new one.

#include "control/MachineEdit.h"
#include "control/RunCommand.h"
#include "processor/Burst.h"
#include "processor/MachineState.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace pelmora {

struct HistoryLimits {
    // Memory for snapshots (the thinning keeps them within it).
    std::size_t SnapshotBytes = std::size_t{64} << 20;
    // Memory for edits; past it the oldest part of history is forgotten, so
    // that the start of history moves on. Only an unlikely flood of edits
    // (thousands of whole-memory loads) comes near it.
    std::size_t EditBytes = std::size_t{32} << 20;
    // Positions between two snapshots at least: Single Step and Slow Run
    // take one every so many steps, and this bounds what a Step Back
    // replays where the history is dense.
    std::int64_t SnapshotSpacing = 4096;
};

class HistoryLog {
public:
    explicit HistoryLog(HistoryLimits limits = {});
    ~HistoryLog();
    HistoryLog(const HistoryLog&) = delete;
    HistoryLog& operator=(const HistoryLog&) = delete;

    // A new history that starts at m (after an assembly).
    void Start(const MachineState& m);
    bool Started() const { return Known != nullptr; }

    std::int64_t Position() const { return Pos; }
    // 0, unless edits filled their budget and the oldest part was forgotten.
    std::int64_t StartPosition() const;

    // What differs from the state the log knows is an edit.
    void Sync(const MachineState& m);
    // At a poll of the run loop: the machine has executed steps instructions
    // since the log last knew it. A long stretch comes from the run loop's
    // bursts, which leave the machine exactly as the executor does, and is
    // copied; a short one (Slow Run's single steps) is executed again on the
    // log's copy, so that what the loop changed besides shows as an edit.
    void Ran(const MachineState& m, std::int64_t steps);
    // At the end of a command: the steps executed since the log last knew the
    // machine (Single Step's one) are executed again on its copy, then Sync:
    // what else the command did (the Reset after the timing report) is an
    // edit.
    void Ended(const MachineState& m, std::int64_t steps);

    // Syncs, then puts the machine count positions back (no further than the
    // start of history); the number of positions it went back.
    std::int64_t StepBack(MachineState& m, std::int64_t count);
    // Syncs, then puts the machine at the latest earlier position where PC is
    // one of the addresses, or at the start of history when there is none.
    // Each stretch between two snapshots is executed once.
    BackResult RunBack(MachineState& m, std::span<const std::uint16_t> breakpoints);
    // When the present position was reached by an instruction (not by an
    // edit), before gets the state ahead of it and the answer is true. The
    // history stays as it is: nothing is cut, no snapshot is added.
    bool BeforeLastStep(MachineState& before);

    // The way from position from (at or after the start of history) to the
    // present once more, on w: the state at from, then each instruction
    // after it executed by step, which is given w and must execute exactly
    // one with ExecuteSteps (looking before and after as it likes); the
    // edits are applied between them as they were made. The history stays
    // as it is.
    void Replay(MachineState& w, std::int64_t from, const std::function<void(MachineState&)>& step);
    // What was there at a position changes only when the log went back
    // before it (or started anew) and on from there: BackCount grows with
    // every Step Back, Run Back and Start, and LowestSince(mark) is the
    // lowest position gone back to since BackCount() was mark (-1 for a
    // Start, INT64_MAX when it has not gone back since).
    std::uint64_t BackCount() const { return Landings.size(); }
    std::int64_t LowestSince(std::uint64_t mark) const;

    // Figures: memory held now and at most so far, snapshots kept,
    // instructions executed again for going back.
    std::size_t MemoryBytes() const;
    std::size_t PeakMemoryBytes() const { return PeakBytes; }
    std::size_t SnapshotCount() const { return Snaps.size(); }
    std::int64_t ReplayedSteps() const { return Replayed; }

private:
    struct Snapshot {
        std::int64_t Position = 0;
        std::size_t Edits = 0; // how many of the edits its state includes
        std::unique_ptr<MachineState> State;
    };
    // At Position: the state there includes the edit. A silent edit (Halted
    // alone) is not a position of its own.
    struct Edit {
        std::int64_t Position = 0;
        bool Silent = false;
        MachineEdit Change;
    };
    struct Cursor {
        std::int64_t Position;
        std::size_t Edits;
    };

    static std::size_t SizeOf(const Edit& e);
    void Record(MachineEdit change);
    void ForgetOldest();
    void MaybeSnapshot();
    void AddSnapshot(Cursor at, const MachineState& state, std::int64_t now);
    void Thin(std::int64_t now);
    std::unique_ptr<MachineState> Copy(const MachineState& m);
    bool RevertLastEdit(MachineState& m);
    void Cut(std::int64_t target);
    void GoTo(MachineState& m, std::int64_t target);
    MachineState& ScratchCopy(const MachineState& m);
    std::int64_t StepsThatCount(MachineState& w, const MachineState& end, std::int64_t steps);
    bool FindLastHit(std::size_t i, std::int64_t end, const StopMap& stops, std::int64_t& last,
                     Cursor& saved);
    std::size_t SnapshotAtOrBefore(std::int64_t position) const;
    template <typename Execute, typename AfterEdit>
    void Walk(MachineState& w, Cursor& at, std::int64_t target, Execute execute,
              AfterEdit afterEdit);
    void UpdatePeak();

    HistoryLimits Limits;
    std::size_t MaxSnapshots;
    std::vector<Snapshot> Snaps; // by position; the first is the start
    std::vector<Edit> Edits;     // by position
    std::size_t EditBytes = 0;
    std::unique_ptr<MachineState> Known; // the state at Pos, as the log knows it
    std::int64_t Pos = 0;
    std::unique_ptr<MachineState> Spare; // a thinned snapshot's memory, for the next
    // A working state (Run Back's, or a stretch's start), Run Back's copy at
    // a breakpoint hit and its stops, and the one stop of StepsThatCount.
    std::unique_ptr<MachineState> Scan, Hit;
    std::unique_ptr<StopMap> Breakpoints, Landing;
    std::size_t PeakBytes = 0;
    std::int64_t Replayed = 0;
    std::vector<std::int64_t> Landings; // where each going back (or Start) landed
};

} // namespace pelmora

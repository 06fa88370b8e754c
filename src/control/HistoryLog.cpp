// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/HistoryLog.h"

#include "processor/Interrupts.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace pelmora {

namespace {

// A stretch this short is executed again at a poll rather than copied (Ran).
constexpr std::int64_t ReplayUpTo = 64;

// Run Back copies the state at a breakpoint hit at most this often, so that
// a breakpoint in a tight loop costs no copy per pass; getting from the copy
// to the last hit executes fewer instructions than this again.
constexpr std::int64_t HitCopyEvery = std::int64_t{1} << 16;

// The executor changes nothing on an opcode it does not implement, PC
// included, so a run that reaches one repeats it until Stop (or, with the
// full set, until an interrupt comes in): those steps change nothing and are
// no positions.
bool Stuck(const MachineState& m) {
    return StepChangesNothing(m);
}

} // namespace

HistoryLog::HistoryLog(HistoryLimits limits)
    : Limits(limits),
      MaxSnapshots(std::max<std::size_t>(2, limits.SnapshotBytes / sizeof(MachineState))) {
    Limits.SnapshotSpacing = std::max<std::int64_t>(1, Limits.SnapshotSpacing);
}

HistoryLog::~HistoryLog() = default;

std::size_t HistoryLog::SizeOf(const Edit& e) {
    return sizeof(Edit) + e.Change.Bytes.capacity() * sizeof(ByteChange);
}

std::unique_ptr<MachineState> HistoryLog::Copy(const MachineState& m) {
    if (!Spare)
        return std::make_unique<MachineState>(m);
    std::unique_ptr<MachineState> copy = std::move(Spare);
    *copy = m;
    return copy;
}

void HistoryLog::Start(const MachineState& m) {
    Landings.push_back(-1);
    Snaps.clear();
    Edits.clear();
    EditBytes = 0;
    Pos = 0;
    Known = Copy(m);
    Snaps.push_back({0, 0, Copy(m)});
    UpdatePeak();
}

std::int64_t HistoryLog::StartPosition() const {
    return Snaps.empty() ? 0 : Snaps.front().Position;
}

void HistoryLog::Sync(const MachineState& m) {
    if (!Known)
        return;
    std::optional<MachineEdit> change = DiffMachines(*Known, m);
    if (!change)
        return;
    ApplyEdit(*change, *Known);
    Record(std::move(*change));
}

void HistoryLog::Record(MachineEdit change) {
    const bool silent = change.OnlyHalted();
    if (!silent)
        ++Pos;
    Edits.push_back({Pos, silent, std::move(change)});
    EditBytes += SizeOf(Edits.back());
    if (EditBytes > Limits.EditBytes)
        ForgetOldest();
    UpdatePeak();
}

// Keeps the newer half of the edits' budget; the new start is the first
// snapshot whose state includes every edit forgotten (the present if none).
void HistoryLog::ForgetOldest() {
    std::size_t kept = EditBytes;
    std::size_t first = 0;
    while (first < Edits.size() && kept > Limits.EditBytes / 2)
        kept -= SizeOf(Edits[first++]);
    auto start = std::find_if(Snaps.begin(), Snaps.end(),
                              [first](const Snapshot& s) { return s.Edits >= first; });
    if (start == Snaps.end()) {
        if (Snaps.back().Position != Pos)
            Snaps.push_back({Pos, 0, Copy(*Known)});
        else
            *Snaps.back().State = *Known;
        Snaps.back().Edits = Edits.size();
        start = std::prev(Snaps.end());
    }
    const std::size_t dropped = start->Edits;
    for (auto s = Snaps.begin(); s != start; ++s)
        Spare = std::move(s->State);
    Snaps.erase(Snaps.begin(), start);
    for (std::size_t i = 0; i < dropped; ++i)
        EditBytes -= SizeOf(Edits[i]);
    Edits.erase(Edits.begin(), Edits.begin() + static_cast<std::ptrdiff_t>(dropped));
    Edits.shrink_to_fit();
    for (Snapshot& s : Snaps)
        s.Edits -= dropped;
}

void HistoryLog::Ran(const MachineState& m, std::int64_t steps) {
    if (!Known)
        return;
    if (steps <= ReplayUpTo) {
        Ended(m, steps);
        return;
    }
    if (Stuck(m))
        steps = StepsThatCount(ScratchCopy(*Known), m, steps);
    *Known = m;
    Pos += steps;
    MaybeSnapshot();
}

void HistoryLog::Ended(const MachineState& m, std::int64_t steps) {
    if (!Known)
        return;
    if (steps > 0) {
        MachineState& before = ScratchCopy(*Known);
        ExecuteSteps(*Known, steps);
        if (Stuck(*Known))
            steps = StepsThatCount(before, *Known, steps);
        Pos += steps;
    }
    Sync(m);
    MaybeSnapshot();
}

MachineState& HistoryLog::ScratchCopy(const MachineState& m) {
    if (!Scan)
        Scan = std::make_unique<MachineState>(m);
    else
        *Scan = m;
    UpdatePeak();
    return *Scan;
}

// Executes w until it stands where end does, PC and T-state count, the first
// time: after the steps that changed something (at most steps).
std::int64_t HistoryLog::StepsThatCount(MachineState& w, const MachineState& end,
                                        std::int64_t steps) {
    if (!Landing)
        Landing = std::make_unique<StopMap>();
    StopMap& stops = *Landing;
    stops[end.PC] = 1;
    std::int64_t counted = 0;
    while (counted < steps && (w.PC != end.PC || w.TStates != end.TStates))
        counted += RunBurst(w, steps - counted, stops).Steps;
    stops[end.PC] = 0;
    UpdatePeak();
    return counted;
}

void HistoryLog::MaybeSnapshot() {
    if (Pos - Snaps.back().Position >= Limits.SnapshotSpacing)
        AddSnapshot({Pos, Edits.size()}, *Known, Pos);
}

void HistoryLog::AddSnapshot(Cursor at, const MachineState& state, std::int64_t now) {
    const auto where = std::lower_bound(
        Snaps.begin(), Snaps.end(), at.Position,
        [](const Snapshot& s, std::int64_t position) { return s.Position < position; });
    if (where != Snaps.end() && where->Position == at.Position)
        return;
    Snaps.insert(where, Snapshot{at.Position, at.Edits, Copy(state)});
    Thin(now);
    UpdatePeak();
}

// While over the budget, drops the snapshot whose going leaves the smallest
// gap for its distance from now, so that the gaps grow with age. The start
// and the latest stay.
void HistoryLog::Thin(std::int64_t now) {
    while (Snaps.size() > MaxSnapshots) {
        std::size_t victim = 1;
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t i = 1; i + 1 < Snaps.size(); ++i) {
            const auto gap = static_cast<double>(Snaps[i + 1].Position - Snaps[i - 1].Position);
            const auto age =
                static_cast<double>(std::max<std::int64_t>(1, now - Snaps[i].Position));
            if (gap / age < best) {
                best = gap / age;
                victim = i;
            }
        }
        Spare = std::move(Snaps[victim].State);
        Snaps.erase(Snaps.begin() + static_cast<std::ptrdiff_t>(victim));
    }
}

std::size_t HistoryLog::SnapshotAtOrBefore(std::int64_t position) const {
    const auto after =
        std::upper_bound(Snaps.begin(), Snaps.end(), position,
                         [](std::int64_t p, const Snapshot& s) { return p < s.Position; });
    return static_cast<std::size_t>(after - Snaps.begin()) - 1;
}

std::int64_t HistoryLog::StepBack(MachineState& m, std::int64_t count) {
    if (!Known)
        return 0;
    Sync(m);
    const std::int64_t target = std::max(StartPosition(), Pos - std::max<std::int64_t>(0, count));
    const std::int64_t moved = Pos - target;
    while (Pos > target && RevertLastEdit(m)) {
    }
    if (Pos > target)
        GoTo(m, target);
    if (moved > 0)
        Landings.push_back(Pos);
    return moved;
}

// When the position is an edit: its before values (and those of the silent
// edits after it) put back on the machine and the log's copy.
bool HistoryLog::RevertLastEdit(MachineState& m) {
    std::size_t first = Edits.size();
    while (first > 0 && Edits[first - 1].Position == Pos)
        --first;
    if (first == Edits.size() || Edits[first].Silent)
        return false;
    for (std::size_t i = Edits.size(); i-- > first;) {
        RevertEdit(Edits[i].Change, m);
        RevertEdit(Edits[i].Change, *Known);
        EditBytes -= SizeOf(Edits[i]);
    }
    Edits.erase(Edits.begin() + static_cast<std::ptrdiff_t>(first), Edits.end());
    --Pos;
    Cut(Pos);
    return true;
}

void HistoryLog::Cut(std::int64_t target) {
    while (!Edits.empty() && Edits.back().Position > target) {
        EditBytes -= SizeOf(Edits.back());
        Edits.pop_back();
    }
    while (Snaps.size() > 1 && Snaps.back().Position > target) {
        Spare = std::move(Snaps.back().State);
        Snaps.pop_back();
    }
}

template <typename Execute, typename AfterEdit>
void HistoryLog::Walk(MachineState& w, Cursor& at, std::int64_t target, Execute execute,
                      AfterEdit afterEdit) {
    while (at.Edits < Edits.size() && Edits[at.Edits].Position <= target) {
        const Edit& e = Edits[at.Edits];
        // A visible edit is the position itself; a silent one follows it.
        execute(e.Silent ? e.Position : e.Position - 1);
        ApplyEdit(e.Change, w);
        ++at.Edits;
        at.Position = e.Position;
        if (!e.Silent)
            afterEdit();
    }
    execute(target);
}

void HistoryLog::GoTo(MachineState& m, std::int64_t target) {
    Cut(target);
    const Snapshot& from = Snaps[SnapshotAtOrBefore(target)];
    Cursor at{from.Position, from.Edits};
    m = *from.State;
    // Snapshots left on the way, each twice as near to the target as the one
    // before it, the last SnapshotSpacing before it.
    std::vector<std::int64_t> marks;
    const std::int64_t spacing = Limits.SnapshotSpacing;
    for (std::int64_t d = spacing; target - d > at.Position + spacing; d *= 2)
        marks.push_back(target - d);
    std::reverse(marks.begin(), marks.end());
    std::size_t next = 0;
    Walk(
        m, at, target,
        [&](std::int64_t to) {
            while (at.Position < to) {
                while (next < marks.size() && marks[next] <= at.Position)
                    ++next;
                const std::int64_t stop = next < marks.size() ? std::min(to, marks[next]) : to;
                ExecuteSteps(m, stop - at.Position);
                Replayed += stop - at.Position;
                at.Position = stop;
                if (next < marks.size() && stop == marks[next])
                    AddSnapshot(at, m, target);
            }
        },
        [] {});
    *Known = m;
    Pos = target;
}

BackResult HistoryLog::RunBack(MachineState& m, std::span<const std::uint16_t> breakpoints) {
    if (!Known)
        return BackResult::AtStart;
    Sync(m);
    if (Pos == StartPosition())
        return BackResult::AtStart;
    if (!breakpoints.empty()) {
        if (!Breakpoints) {
            Breakpoints = std::make_unique<StopMap>();
            Hit = std::make_unique<MachineState>();
        }
        if (!Scan)
            Scan = std::make_unique<MachineState>();
        UpdatePeak();
        StopMap& stops = *Breakpoints;
        stops.fill(0);
        for (const std::uint16_t a : breakpoints)
            stops[a] = 1;
        // From the present backwards, one stretch between two snapshots at a
        // time, each executed once from its snapshot.
        std::int64_t end = Pos - 1;
        for (std::size_t i = SnapshotAtOrBefore(end);; --i) {
            std::int64_t last = 0;
            Cursor saved{};
            if (FindLastHit(i, end, stops, last, saved)) {
                Cut(last);
                AddSnapshot(saved, *Hit, last);
                GoTo(m, last);
                Landings.push_back(Pos);
                return BackResult::AtBreakpoint;
            }
            if (i == 0)
                break;
            end = Snaps[i].Position - 1;
        }
    }
    GoTo(m, StartPosition());
    Landings.push_back(Pos);
    return BackResult::ToStart;
}

// Executes from snapshot i to end with the breakpoints as stops. Gives the
// last position where PC is on one, with Hit holding the state at a hit
// fewer than HitCopyEvery positions before it (at saved).
bool HistoryLog::FindLastHit(std::size_t i, std::int64_t end, const StopMap& stops,
                             std::int64_t& last, Cursor& saved) {
    MachineState& w = *Scan;
    w = *Snaps[i].State;
    Cursor at{Snaps[i].Position, Snaps[i].Edits};
    bool found = false;
    const auto hit = [&] {
        if (!found || at.Position - saved.Position >= HitCopyEvery) {
            *Hit = w;
            saved = at;
        }
        found = true;
        last = at.Position;
    };
    if (stops[w.PC] != 0)
        hit();
    Walk(
        w, at, end,
        [&](std::int64_t to) {
            while (at.Position < to) {
                const BurstResult r = RunBurst(w, to - at.Position, stops);
                at.Position += r.Steps;
                Replayed += r.Steps;
                // A burst that ends on a HLT has not looked at the stops, and
                // one that the full set's EI or SIM ended may stand anywhere.
                if ((r.End == BurstEnd::Stop || r.End == BurstEnd::Halted) && stops[w.PC] != 0)
                    hit();
            }
        },
        [&] {
            if (stops[w.PC] != 0)
                hit();
        });
    return found;
}

bool HistoryLog::BeforeLastStep(MachineState& before) {
    if (!Known || Pos <= StartPosition())
        return false;
    for (auto e = Edits.rbegin(); e != Edits.rend() && e->Position == Pos; ++e) {
        if (!e->Silent)
            return false;
    }
    const Snapshot& from = Snaps[SnapshotAtOrBefore(Pos - 1)];
    before = *from.State;
    Cursor at{from.Position, from.Edits};
    Walk(
        before, at, Pos - 1,
        [&](std::int64_t to) {
            ExecuteSteps(before, to - at.Position);
            at.Position = to;
        },
        [] {});
    return true;
}

void HistoryLog::Replay(MachineState& w, std::int64_t from,
                        const std::function<void(MachineState&)>& step) {
    if (!Known)
        return;
    from = std::clamp(from, StartPosition(), Pos);
    const Snapshot& s = Snaps[SnapshotAtOrBefore(from)];
    w = *s.State;
    Cursor at{s.Position, s.Edits};
    Walk(
        w, at, from,
        [&](std::int64_t to) {
            ExecuteSteps(w, to - at.Position);
            at.Position = to;
        },
        [] {});
    Walk(
        w, at, Pos,
        [&](std::int64_t to) {
            for (; at.Position < to; ++at.Position)
                step(w);
        },
        [] {});
}

std::int64_t HistoryLog::LowestSince(std::uint64_t mark) const {
    std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = mark; i < Landings.size(); ++i)
        lowest = std::min(lowest, Landings[i]);
    return lowest;
}

std::size_t HistoryLog::MemoryBytes() const {
    const std::size_t states =
        Snaps.size() + (Known ? 1 : 0) + (Spare ? 1 : 0) + (Scan ? 1 : 0) + (Hit ? 1 : 0);
    return states * sizeof(MachineState) + Snaps.capacity() * sizeof(Snapshot) + EditBytes +
           (Edits.capacity() - Edits.size()) * sizeof(Edit) + (Breakpoints ? sizeof(StopMap) : 0);
}

void HistoryLog::UpdatePeak() {
    PeakBytes = std::max(PeakBytes, MemoryBytes());
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/StackNoteLog.h"

#include "control/HistoryLog.h"
#include "control/InstructionText.h"
#include "processor/Burst.h"
#include "processor/Interrupts.h"
#include "processor/MachineState.h"
#include "processor/OpcodeDescription.h"

#include <algorithm>

namespace pelmora {

namespace {

// Enough for Step Back through a long stretch of single steps; older ones
// are thinned to every other.
constexpr std::size_t KeptCheckpoints = 256;

} // namespace

StackNoteLog::StackNoteLog(std::function<int(std::uint16_t)> lineOf)
    : LineOf(std::move(lineOf)), Work(std::make_unique<MachineState>()),
      Ahead(std::make_unique<MachineState>()) {
    for (int op = 0; op < 256; ++op) {
        const OpcodeDescription& d = Describe(static_cast<std::uint8_t>(op));
        MayPush[static_cast<std::size_t>(op)] =
            d.Mnemonic == "PUSH" || d.Mnemonic == "RST" || d.Group == InstructionGroup::Branch;
    }
}

StackNoteLog::~StackNoteLog() = default;

// Only a step that may push is looked at, from what stood before it: no
// copy of the machine. Another that writes over a note leaves it unshown
// by its value.
void StackNoteLog::Step(MachineState& w, StackNotes& notes) {
    const InterruptSource waiting = w.Int.Full ? AcceptableInterrupt(w.Int) : NoInterrupt;
    const std::uint16_t pc = w.PC;
    const std::uint8_t opcode = w.Memory[pc];
    if (waiting == NoInterrupt && !MayPush[opcode]) {
        ExecuteSteps(w, 1);
        return;
    }
    const std::uint16_t sp = w.SP;
    const std::uint32_t taken = w.Int.TakenCount;
    const std::uint8_t intrRst = w.Int.IntrRst;
    const std::uint8_t low = w.Memory[static_cast<std::uint16_t>(pc + 1)];
    const std::uint8_t high = w.Memory[static_cast<std::uint16_t>(pc + 2)];
    ExecuteSteps(w, 1);
    const std::uint16_t top = w.SP;
    if (top != static_cast<std::uint16_t>(sp - 2))
        return;
    const auto value = static_cast<std::uint16_t>(
        w.Memory[static_cast<std::uint16_t>(top + 1)] << 8 | w.Memory[top]);
    const bool interrupt = waiting != NoInterrupt && w.Int.TakenCount != taken;
    std::string text;
    if (interrupt) {
        text = std::string(InterruptName(waiting));
        if (waiting == SourceIntr)
            text += " (RST " + std::to_string(intrRst & 7) + ")";
    } else {
        text = InstructionText(opcode, low, high, true);
    }
    notes.Put(top, value,
              StackNotes::NoteOf(opcode, interrupt, text, pc, interrupt ? 0 : LineOf(pc)));
}

const StackNotes& StackNoteLog::Notes(HistoryLog& log, const MachineState& machine) {
    const StackNotes& there = NotesAtLog(log);
    const std::int64_t now = log.Position();
    if (WorkAt != now || log.LowestSince(WorkMark) < WorkAt) {
        log.Replay(*Work, now, [](MachineState&) {});
        WorkAt = now;
        WorkMark = log.BackCount();
    }
    if (*Work == machine)
        return there;
    // One step ahead of the log: that step is noted too, but kept no
    // checkpoint, since the history may yet take it in otherwise.
    *Ahead = *Work;
    AheadNotes = there;
    Step(*Ahead, AheadNotes);
    Ahead->Halted = machine.Halted;
    return *Ahead == machine ? AheadNotes : there;
}

const StackNotes& StackNoteLog::NotesAtLog(HistoryLog& log) {
    const std::int64_t now = log.Position();
    const std::int64_t start = log.StartPosition();
    // A checkpoint holds while the history has not gone back before it.
    std::erase_if(Checkpoints, [&](const Checkpoint& c) {
        return c.Position < start || c.Position > now || log.LowestSince(c.Mark) < c.Position;
    });
    if (!Checkpoints.empty() && Checkpoints.back().Position == now)
        return Checkpoints.back().Notes;

    Checkpoint next;
    std::int64_t from = std::max(start, now - MaxReplay);
    if (!Checkpoints.empty()) {
        next.Notes = Checkpoints.back().Notes;
        from = std::max(from, Checkpoints.back().Position);
    }
    log.Replay(*Work, from, [&](MachineState& w) { Step(w, next.Notes); });
    WorkAt = now;
    WorkMark = log.BackCount();
    Replayed += now - from;
    next.Position = now;
    next.Mark = log.BackCount();
    if (Checkpoints.size() >= KeptCheckpoints) {
        // Every other of the older half goes.
        std::vector<Checkpoint> kept;
        for (std::size_t i = 0; i < Checkpoints.size(); ++i) {
            if (i >= Checkpoints.size() / 2 || i % 2 == 0)
                kept.push_back(std::move(Checkpoints[i]));
        }
        Checkpoints = std::move(kept);
    }
    Checkpoints.push_back(std::move(next));
    return Checkpoints.back().Notes;
}

} // namespace pelmora

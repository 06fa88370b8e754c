// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/core/CommandId.h"
#include "control/RunPhase.h"

#include <bitset>

namespace pelmora {

// What the window knows that decides which of its commands are on.
struct WindowState {
    // As the window shows it: a run shows as running from its first poll.
    RunPhase Phase = RunPhase::Idle;
    // The program in memory may run: assembled, and neither the source
    // edited nor the memory cleared since (the end of a run turns it on).
    bool ProgramReady = false;
    // The history matches the program in memory: from a successful assembly
    // until the source is edited or an assembly fails.
    bool HistoryHolds = false;
    bool FullSet = false;
    bool ExtendedSyntax = false;
    bool UndoAvailable = false;
    bool RedoAvailable = false;
    bool CanZoomIn = true;
    bool CanZoomOut = true;
    bool HasRecentFiles = false;
    bool HasExamples = false;

    friend bool operator==(const WindowState&, const WindowState&) = default;
};

class CommandSet {
public:
    bool Has(CommandId id) const { return Bits[IndexOf(id)]; }
    void Set(CommandId id, bool on) { Bits[IndexOf(id)] = on; }

    friend bool operator==(const CommandSet&, const CommandSet&) = default;

private:
    std::bitset<CommandCount> Bits;
};

// The one rule: the commands that are on in state.
CommandSet EnabledCommands(const WindowState& state);

} // namespace pelmora

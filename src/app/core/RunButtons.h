// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/core/EnabledCommands.h"

namespace pelmora {

// The enabled state of the row's run buttons and the two aids', as a whole:
// how the window's tests and its callers look at them.
struct RunButtons {
    bool Compile = true;       // cmdCompile
    bool SingleStep = false;   // cmdSingleStep
    bool SlowRun = false;      // cmdSlowRun
    bool Run = false;          // cmdRun
    bool CodeAssistant = true; // cmdCodeAssistant
    bool Delay = true;         // cmdDelay
    bool Reset = false;        // cmdReset
    bool Halt = false;         // cmdHalt (Stop)

    friend bool operator==(const RunButtons&, const RunButtons&) = default;
};

// Nothing runnable yet: only Assemble and the two aids.
inline constexpr RunButtons ButtonsAtStart{};
// While Run or Slow Run goes on: only Stop among these buttons.
inline constexpr RunButtons ButtonsRunning{false, false, false, false, false, false, false, true};
// After Run or Slow Run, however it ended.
inline constexpr RunButtons ButtonsReady{true, true, true, true, true, true, true, false};

// The four run commands follow the result of an assembly; nothing else moves.
constexpr RunButtons ButtonsAfterAssembly(RunButtons current, bool ok) {
    current.Run = current.SlowRun = current.SingleStep = current.Reset = ok;
    return current;
}

// An edit of the source or a cleared memory makes the program stale.
constexpr RunButtons ButtonsAfterInvalidation(RunButtons current) {
    current.Run = current.SlowRun = current.SingleStep = current.Reset = false;
    current.Halt = false;
    return current;
}

inline RunButtons ButtonsOf(const CommandSet& on) {
    using enum CommandId;
    return {on.Has(Assemble),      on.Has(SingleStep),    on.Has(SlowRun), on.Has(Run),
            on.Has(CodeAssistant), on.Has(DelayDesigner), on.Has(Reset),   on.Has(Stop)};
}

} // namespace pelmora

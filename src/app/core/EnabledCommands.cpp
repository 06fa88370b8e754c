// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/EnabledCommands.h"

namespace pelmora {

CommandSet EnabledCommands(const WindowState& state) {
    CommandSet on;
    for (std::size_t i = 0; i < CommandCount; ++i)
        on.Set(static_cast<CommandId>(i), true);

    using enum CommandId;
    // While a run goes on nothing else of the program may start; Stop can
    // always end it. The editor, the files and the memory frame stay usable.
    const bool idle = state.Phase == RunPhase::Idle;
    on.Set(Stop, !idle);
    for (const CommandId starts : {Assemble, CodeAssistant, DelayDesigner})
        on.Set(starts, idle);
    const bool runnable = idle && state.ProgramReady;
    for (const CommandId runs : {Run, SlowRun, SingleStep, Reset, StepOver, StepOut, RunToCursor})
        on.Set(runs, runnable);
    const bool back = idle && state.HistoryHolds;
    on.Set(StepBack, back);
    on.Set(RunBack, back);

    on.Set(Interrupts, state.FullSet);
    // The radix is one of the extended syntax's choices.
    on.Set(Radix, state.ExtendedSyntax);
    on.Set(Undo, state.UndoAvailable);
    on.Set(Redo, state.RedoAvailable);
    on.Set(ZoomIn, state.CanZoomIn);
    on.Set(ZoomOut, state.CanZoomOut);
    on.Set(RecentFiles, state.HasRecentFiles);
    on.Set(Examples, state.HasExamples);
    return on;
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FlagReasons.h"

#include "app/RunScreen.h"
#include "control/History.h"
#include "panel/RegisterPanel.h"

#include <memory>

namespace pelmora {

// Works out the reasons for the flags around a step and keeps the register panel and status bar in
// line with them. BeforeStep explains the instruction ahead; AfterStep replaces that with what the
// history says. The panel gets a pointer into Explained, so every change of Explained is followed
// by SetReasons.
void FlagReasons::BeforeStep() {
    // Halted: the step is the report and Reset, which explain nothing.
    if (Machine.Halted) {
        Explained.reset();
    } else {
        Explained = ExplainInstruction(Machine);
    }
    Registers.SetReasons(Explained ? &*Explained : nullptr);
}

void FlagReasons::AfterStep() {
    TakeReasons();
    Screen.DisplayRegs();
    ShowLine();
}

void FlagReasons::Forget() {
    Explained.reset();
    Registers.SetReasons(nullptr);
    ShowLine();
}

void FlagReasons::TakeReasons() {
    auto before = std::make_unique<MachineState>();
    // Cleared first, so that old reasons do not stay when the log has no step to give.
    Explained.reset();
    if (Past.Log.BeforeLastStep(*before))
        Explained = ExplainInstruction(*before);
    Registers.SetReasons(Explained ? &*Explained : nullptr);
}

void FlagReasons::ShowLine() {
    Screen.ShowStatus(Explained ? QString::fromStdString(Explained->Line()) : QString());
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control/FlagExplanation.h"

#include <optional>

namespace pelmora {

class History;
class RegisterPanel;
class RunScreen;
struct MachineState;

// The explanation of the last instruction's flags that follows every step
// forward or back: one line on the status bar, each flag's part on its
// button in the register panel.
class FlagReasons {
public:
    FlagReasons(MachineState& machine, History& history, RegisterPanel& registers,
                RunScreen& screen)
        : Machine(machine), Past(history), Registers(registers), Screen(screen) {}

    // Around Single Step: the status bar and the flag buttons say why each
    // flag is what it is after the instruction. Taken from the instruction
    // ahead before the step, so that the panel shows values and reasons in
    // one refresh; then from the history, which knows whether an edit (the
    // report's Reset) came last, when there is nothing to say.
    void BeforeStep();
    void AfterStep();
    // Before a run and at an assembly: nothing to say.
    void Forget();
    // The reasons for the present state, for the panel's next refresh.
    void TakeReasons();
    // The status bar's line for them (none without reasons).
    void ShowLine();

private:
    MachineState& Machine;
    History& Past;
    RegisterPanel& Registers;
    RunScreen& Screen;
    std::optional<FlagExplanation> Explained;
};

} // namespace pelmora

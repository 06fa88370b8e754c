// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"
#include "control/FlagExplanation.h"

#include <optional>

namespace pelmora {

class MainWindow;

// Step Back (F7) and Run Back (Shift+F7) in the CPU menu, after Single Step,
// and the explanation of the last instruction's flags that follows every
// step forward or back: one line on the status bar, each flag's part on its
// button. Both commands are on between runs while the history matches the
// program in memory: from a successful assembly until the source is edited
// or an assembly fails. Memory > Clear leaves them on, and going back across
// it turns the run commands on again.
class HistoryCommands final : public CommandGroup {
    Q_OBJECT
public:
    HistoryCommands(MainWindow& window, WindowCommands& commands);

    void mnuStepBack_Click();
    void mnuRunBack_Click();

    // After every assembly: a new history when it succeeded, none when it
    // failed (memory and the line map are the failed attempt's).
    void AssemblyEnded(bool ok);

    // Around Single Step: the status bar and the flag buttons say why each
    // flag is what it is after the instruction. Taken from the instruction
    // ahead before the step, so that the panel shows values and reasons in
    // one refresh; then from the history, which knows whether an edit (the
    // report's Reset) came last, when there is nothing to say.
    void BeforeStep();
    void AfterStep();
    // Before a run and at an assembly: nothing to say.
    void ForgetExplanation();
    // The reasons for the present state, for the panel's next refresh.
    void TakeReasons();

private:
    void ShowLine();
    // Every position Step Back reaches lies before any Clear still in force,
    // and there the program ran as assembled.
    void RestoreRunButtons();

    MainWindow& Window;
    std::optional<FlagExplanation> Explained;
};

} // namespace pelmora

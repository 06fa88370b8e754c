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
// button. Both commands are on when Single Step is.
class HistoryCommands final : public CommandGroup {
    Q_OBJECT
public:
    explicit HistoryCommands(MainWindow& window);

    void PlaceInMenus(WindowMenus& menus) override;

    void mnuStepBack_Click();
    void mnuRunBack_Click();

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

    QAction *StepBack, *RunBack;

private:
    void ShowLine();

    MainWindow& Window;
    std::optional<FlagExplanation> Explained;
};

} // namespace pelmora

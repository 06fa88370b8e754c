// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"
#include "cli/Cases.h"
#include "cli/RunnerOptions.h"
#include "ui/Toolkit.h"

#include <QPointer>
#include <vector>

namespace pelmora {

class CheckResultWindow;
class RunScreen;
class SourceEditor;
class SourceFileCommands;
class WindowRun;
struct MachineState;

// Tools > Check Program: the program in the editor against the cases of its
// own "; Input" / "; Expect" lines or, when it has none, of a case file the
// user chooses, each run as pelmora-run --check runs it; the results in a
// window of their own, whose Load Inputs assembles the program and puts a
// case's inputs into the machine, ready to be stepped through.
class CheckCommands final : public CommandGroup {
    Q_OBJECT
public:
    CheckCommands(WindowRun& runs, SourceEditor& editor, SourceFileCommands& sourceFiles,
                  MachineState& machine, RunScreen& screen, Toolkit& toolkit,
                  WindowCommands& commands, QWidget* parent);

    void mnuCheckProgram_Click();
    void LoadInputs(int index);

private:
    void Tell(const QString& text);
    QString OtherChoice(const cli::RunnerOptions& o, const QString& title) const;

    WindowRun& Runs;
    SourceEditor& Editor;
    SourceFileCommands& Files;
    MachineState& Machine;
    RunScreen& Screen;
    Toolkit& Tk;
    QWidget* Parent;
    FileDialogState CaseFile;
    std::vector<cli::TestCase> Cases;
    QPointer<CheckResultWindow> Results;
};

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CheckCommands.h"

#include "app/CheckResultWindow.h"
#include "app/RunScreen.h"
#include "app/WindowRun.h"
#include "cli/CaseCheck.h"
#include "cli/InterruptSchedule.h"
#include "cli/RunSetup.h"
#include "control/InterruptInputs.h"
#include "editor/SourceEditor.h"
#include "editor/SourceFileCommands.h"
#include "files/FileRead.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <array>

namespace pelmora {

namespace {

// The inputs as the Interrupts window names them.
constexpr std::array<const char*, 5> InputNames = {"TRAP", "RST 7.5", "RST 6.5", "RST 5.5", "INTR"};

// Runs the editor's program against test cases and can put one case's inputs into the window's
// machine. A check reads the cases, merges in the window's own choices, runs the cases in turn and
// hands one row for each to the results window. That window asks for a load by row number, which
// indexes the Cases kept from the check, so rows and Cases must keep the same order. A load parses
// the case's arguments, compares its choices with the window's, assembles, applies the inputs and
// redraws the screen.
std::string FolderOf(const QString& file) {
    return QFile::encodeName(QFileInfo(file).absolutePath()).toStdString();
}

} // namespace

CheckCommands::CheckCommands(WindowRun& runs, SourceEditor& editor, SourceFileCommands& sourceFiles,
                             MachineState& machine, RunScreen& screen, Toolkit& toolkit,
                             WindowCommands& commands, QWidget* parent)
    : CommandGroup(commands, parent), Runs(runs), Editor(editor), Files(sourceFiles),
      Machine(machine), Screen(screen), Tk(toolkit), Parent(parent) {
    Handle(CommandId::CheckProgram, this, &CheckCommands::mnuCheckProgram_Click);
    // CaseFile is a member set up once here, so every check that needs a case file passes the same
    // dialog state to ShowOpen.
    CaseFile.Title = QStringLiteral("Choose the Cases");
    CaseFile.Filters = {QStringLiteral("Case files (*.cases *.txt)"),
                        QStringLiteral("8085 programs (*.asm *.txt *.8085)"),
                        QStringLiteral("All files (*)")};
}

void CheckCommands::Tell(const QString& text) {
    Tk.MessageBox(text, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Check Program"));
}

void CheckCommands::mnuCheckProgram_Click() {
    const std::string source = Editor.Text();
    const bool named = Files.CurrentFileName() != SourceFileCommands::Untitled;
    // An untitled program has no file to take a folder from, so "." is passed for it.
    auto read = cli::ReadCases(source, named ? FolderOf(Files.CurrentFileName()) : ".");
    // A program without cases of its own is checked against a chosen file.
    if (auto* bad = std::get_if<cli::CaseError>(&read); bad && bad->Line == 0) {
        if (!Tk.ShowOpen(CaseFile))
            return;
        const FileContents file = ReadWholeFile(QFile::encodeName(CaseFile.FileName).toStdString());
        if (file.Error != ReadError::None) {
            Tell(QStringLiteral("Cannot read ") + CaseFile.FileName + QStringLiteral(": ") +
                 QString::fromStdString(file.Reason.empty() ? "not a readable file" : file.Reason));
            return;
        }
        // This replaces the first result, so the error test below judges whichever text was read
        // last.
        read = cli::ReadCases(file.Bytes, FolderOf(CaseFile.FileName));
    }
    if (auto* bad = std::get_if<cli::CaseError>(&read)) {
        Tell(QString::fromStdString("The cases cannot be read: " + bad->Message));
        return;
    }
    Cases = std::get<std::vector<cli::TestCase>>(read);
    // The program is checked as the window would run it, unless a case says otherwise.
    for (cli::TestCase& c : Cases)
        cli::PutChoicesFirst(c, Runs.AssemblyChoice(), ModelOf(Machine.Int));

    QList<CheckResultWindow::Row> rows;
    std::size_t passed = 0;
    const cli::CheckLimits limits{.MaxSteps = std::nullopt, .Time = std::chrono::seconds(10)};
    for (std::size_t i = 0; i < Cases.size(); ++i) {
        const cli::CaseResult r = cli::CheckCase(source, Cases[i], limits);
        CheckResultWindow::Row row{QString::fromStdString(cli::CaseTitle(Cases[i], i)), {}, {}};
        switch (r.Outcome) {
        case cli::CaseResult::Status::Pass:
            row.Result = QStringLiteral("PASS");
            ++passed;
            break;
        case cli::CaseResult::Status::Fail:
            row.Result = QStringLiteral("FAIL");
            // A failed case may come without a first difference; its Error text then fills the
            // column instead.
            row.Difference = QString::fromStdString(r.First ? r.First->Text : r.Error);
            break;
        case cli::CaseResult::Status::Error:
            row.Result = QStringLiteral("ERROR");
            row.Difference = QString::fromStdString(
                r.AssemblyLine > 0 ? "line " + std::to_string(r.AssemblyLine) + ": " + r.Error
                                   : r.Error);
            break;
        }
        rows.append(row);
    }
    // Results is a QPointer and turns null if the window is destroyed, in which case a new one is
    // made. While it lives it is reused, and connecting only on creation keeps one request from
    // loading the inputs twice.
    if (!Results) {
        Results = new CheckResultWindow(Parent);
        connect(Results, &CheckResultWindow::LoadInputsRequested, this, &CheckCommands::LoadInputs);
    }
    Results->SetResults(QStringLiteral("%1 of %2 cases passed").arg(passed).arg(Cases.size()),
                        rows);
    Results->show();
    Results->raise();
    Results->activateWindow();
}

// Why the window cannot take a case's inputs as it stands: the case runs in
// another syntax or on another processor, which the user chooses first.
QString CheckCommands::OtherChoice(const cli::RunnerOptions& o, const QString& title) const {
    // An empty answer means that the case fits the window. The processor is compared first, then
    // the syntax, then the radix, and only the first mismatch is told.
    const AssemblyOptions& window = Runs.AssemblyChoice();
    const bool extended = o.Assembly.Syntax == AssemblySyntax::Extended;
    if (o.Model != ModelOf(Machine.Int)) {
        const std::string_view model = ModelTitle(o.Model);
        return title + QStringLiteral(" runs on the processor \"") +
               QString::fromLatin1(model.data(), static_cast<qsizetype>(model.size())) +
               QStringLiteral("\": choose it under CPU > Processor first.");
    }
    if (o.Assembly.Syntax != window.Syntax)
        return title + (extended ? QStringLiteral(" is in the extended syntax: choose CPU > "
                                                  "Extended Syntax first.")
                                 : QStringLiteral(" is in the classic syntax: switch CPU > "
                                                  "Extended Syntax off first."));
    // The syntaxes are equal by now, and the radix counts only when both are extended: two classic
    // choices with different Radix values still fit.
    if (extended && o.Assembly.Radix != window.Radix)
        return title + QStringLiteral(" reads numbers without a suffix as %1: choose it under CPU "
                                      "> Numbers Without a Suffix first.")
                           .arg(o.Assembly.Radix == 10 ? QStringLiteral("decimal")
                                                       : QStringLiteral("hexadecimal"));
    return {};
}

// The index is a row of the results window, checked against Cases. Nothing happens while a run is
// busy, because the steps below assemble anew and write to the machine in use. After that, each
// step that fails ends the load, so the order decides how much has been changed by then.
void CheckCommands::LoadInputs(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Cases.size() || Runs.IsBusy())
        return;
    const cli::TestCase& c = Cases[static_cast<std::size_t>(index)];
    const QString title =
        QString::fromStdString(cli::CaseTitle(c, static_cast<std::size_t>(index)));
    std::vector<std::string> args = c.Arguments;
    // The case's arguments are copied before being extended, so the case can be loaded again
    // unchanged. "--" ends the options, and SOURCE fills the place of a program name; the program
    // itself comes from the editor, through Runs.Assemble below.
    args.insert(args.end(), {"--", "SOURCE"});
    auto parsed = cli::ParseArguments(args);
    if (auto* usage = std::get_if<cli::UsageError>(&parsed)) {
        Tell(QString::fromStdString(usage->Message));
        return;
    }
    const cli::RunnerOptions& o = std::get<cli::RunnerOptions>(parsed);
    // This comes before Assemble because the window assembles under its own choices, not the
    // case's; a case that needs others is turned down with the present program untouched.
    if (const QString other = OtherChoice(o, title); !other.isEmpty()) {
        Tell(other);
        return;
    }
    // The window's own assembly, so that the run commands and the editor
    // follow; it tells its own errors.
    Runs.Assemble();
    // Without a program there is nothing to start from, so the machine gets no inputs.
    if (!Runs.Program())
        return;
    // The load files are read before ApplyInputs is called, so a fault in reading them ends the
    // load with none of the case's inputs applied.
    auto loads = cli::ReadLoadFiles(o);
    if (auto* fault = std::get_if<cli::InputFault>(&loads)) {
        Tell(QString::fromStdString(fault->Message));
        return;
    }
    if (auto fault = cli::ApplyInputs(o, std::get<std::vector<std::string>>(loads), Machine)) {
        Tell(QString::fromStdString(fault->Message));
        return;
    }
    // As the runner starts a run: SID, then the interrupts due before the
    // first instruction. Those due later wait for the user, who steps there.
    if (o.Sid)
        SetSerialInput(Machine, *o.Sid);
    cli::InterruptSchedule(o.Interrupts).RaiseDue(Machine, 0, 0);
    // The schedule above lasts for one call only and will not raise the later interrupts, so they
    // are listed for the status line. Before 1 is left out, while RST 7.5 with Before 5 gives "RST
    // 7.5 before instruction 5". Input serves as the index into InputNames, so that array must
    // follow the order of its values.
    QStringList later;
    for (const cli::ScheduledInterrupt& i : o.Interrupts)
        if (i.Before > 1)
            later << QStringLiteral("%1 before instruction %2")
                         .arg(QString::fromLatin1(InputNames[static_cast<std::size_t>(i.Input)]))
                         .arg(i.Before);
    // The inputs were written straight into the machine, so the registers and the RAM display are
    // redrawn to show them.
    Screen.DisplayRegs();
    Screen.RefreshRAMDisplay();
    QString status =
        title + QStringLiteral(": its inputs are in the machine, the program at its start");
    if (!later.isEmpty())
        status += QStringLiteral("; raise ") + later.join(QStringLiteral(", ")) +
                  QStringLiteral(" with CPU > Interrupts");
    Screen.ShowStatus(status);
}

} // namespace pelmora

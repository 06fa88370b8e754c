// SPDX-License-Identifier: GPL-3.0-or-later
#include "aids/AidsCommands.h"

#include "support/ScriptedToolkit.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

using testing::ScriptedToolkit;

// Runs the delay and calculator commands against a ScriptedToolkit, which supplies the answers and
// records prompts, messages and program starts. DelayRun joins that toolkit to a label counter and
// a list of inserted texts, so that a test can feed in one answer and then look at all the
// effects. The calculator tests set up which programs can be found and whether starting succeeds,
// then check what was started or said.
struct DelayRun {
    ScriptedToolkit Tk;
    std::int16_t Labels = 0;
    QStringList Inserted;

    void Answer(const QString& answer) {
        // The answer must be queued first, because the command asks for it while it runs.
        Tk.InputAnswers.enqueue(answer);
        RunDelayDesigner(Tk, Labels, [this](const QString& text) { Inserted.append(text); });
    }
};

TEST(DelayCommand, InsertsTheRoutineInOnePiece) {
    DelayRun run;
    run.Answer(QStringLiteral("1"));
    ASSERT_EQ(run.Tk.InputPrompts, QStringList{"How many milliseconds of delay do you want?"});
    EXPECT_EQ(run.Tk.InputTitles, QStringList{"Delay"});
    ASSERT_EQ(run.Inserted.size(), 1);
    // The count is hexadecimal: 80 is 128 passes of 24 T-states at 0.325 microseconds, about 1 ms.
    // dcx sets no flags on a pair, hence the mov and ora before jnz.
    EXPECT_EQ(run.Inserted[0],
              "\r\nlxi d,80\r\ndd_1:\r\ndcx d\r\nmov a,e\r\nora d\r\njnz dd_1\r\n");
    EXPECT_TRUE(run.Tk.Messages.isEmpty());
    EXPECT_EQ(run.Labels, 1);
}

TEST(DelayCommand, TooLongShowsTheMessageAndInsertsNothing) {
    DelayRun run;
    run.Answer(QStringLiteral("129001"));
    EXPECT_TRUE(run.Inserted.isEmpty());
    ASSERT_EQ(run.Tk.Messages.size(), 1);
    const auto& message = run.Tk.Messages[0];
    EXPECT_EQ(message.Text, "Cool down, dude!!");
    EXPECT_EQ(message.Buttons, MsgButtons::Ok);
    EXPECT_EQ(message.Icon, MsgIcon::None);
    EXPECT_EQ(message.Title, "Pelmora");
    EXPECT_EQ(run.Labels, 0);
}

TEST(DelayCommand, UnusableAnswersDoNothingSilently) {
    // Each answer gets a fresh run, so one that wrongly inserts something cannot affect the next.
    for (const QString& answer : {QString(), QStringLiteral("soon"), QStringLiteral("0"),
                                  QStringLiteral("-5"), QStringLiteral("99999999999")}) {
        DelayRun run;
        run.Answer(answer);
        EXPECT_TRUE(run.Inserted.isEmpty()) << answer.toStdString();
        EXPECT_TRUE(run.Tk.Messages.isEmpty()) << answer.toStdString();
        EXPECT_EQ(run.Labels, 0);
    }
}

TEST(CalculatorCommand, StartsTheFirstCalculatorOnThePath) {
    ScriptedToolkit toolkit;
    // kcalc is started although xcalc stands first here: the order of preference is the command's,
    // not this list's.
    toolkit.ProgramsOnPath = {QStringLiteral("xcalc"), QStringLiteral("kcalc")};
    StartCalculator(toolkit);
    ASSERT_EQ(toolkit.StartedPrograms.size(), 1);
    EXPECT_EQ(toolkit.StartedPrograms[0].Program, "/usr/bin/kcalc");
    EXPECT_TRUE(toolkit.StartedPrograms[0].Arguments.isEmpty());
    EXPECT_TRUE(toolkit.Messages.isEmpty());
}

TEST(CalculatorCommand, SaysSoWhenNoneIsFoundOrItFailsToStart) {
    ScriptedToolkit none;
    StartCalculator(none);
    EXPECT_TRUE(none.StartedPrograms.isEmpty());
    ASSERT_EQ(none.Messages.size(), 1);
    EXPECT_TRUE(none.LastMessage().contains("No calculator program was found"));
    EXPECT_TRUE(none.LastMessage().contains("gnome-calculator"));

    // The program is found but its start fails, so the message names the one that was tried.
    ScriptedToolkit failing;
    failing.ProgramsOnPath = {QStringLiteral("galculator")};
    failing.StartSucceeds = false;
    StartCalculator(failing);
    ASSERT_EQ(failing.Messages.size(), 1);
    EXPECT_EQ(failing.LastMessage(), "The calculator galculator could not be started.");
}

} // namespace
} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/EnabledCommands.h"

#include "app/core/MenuTable.h"
#include "app/core/RunButtons.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>

namespace pelmora {
namespace {

using enum CommandId;

constexpr std::initializer_list<CommandId> RunCommands = {Run,      SlowRun, SingleStep, Reset,
                                                          StepOver, StepOut, RunToCursor};

struct Case {
    const char* Name;
    WindowState State;
    std::set<CommandId> Off; // every other command is on
};

WindowState Ready(RunPhase phase = RunPhase::Idle) {
    WindowState s;
    s.Phase = phase;
    s.ProgramReady = true;
    s.HistoryHolds = true;
    return s;
}

std::set<CommandId> With(std::set<CommandId> a, std::initializer_list<CommandId> b) {
    a.insert(b);
    return a;
}

// Idle with nothing that may run or go back.
const std::set<CommandId> NotRunnable = With({Stop, StepBack, RunBack}, RunCommands);
// Only Stop among the CPU's and the aids' commands.
const std::set<CommandId> WhileRunning =
    With({Assemble, CodeAssistant, DelayDesigner, StepBack, RunBack}, RunCommands);

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.Name;
}

class EnabledCommandsTest : public ::testing::TestWithParam<Case> {};

TEST_P(EnabledCommandsTest, OnExactlyWhatTheStateAllows) {
    const Case& c = GetParam();
    const CommandSet on = EnabledCommands(c.State);
    for (const MenuRow& row : MenuRows()) {
        const bool expected = !c.Off.contains(row.Id);
        EXPECT_EQ(on.Has(row.Id), expected) << row.Name;
    }
}

WindowState WithFacts(WindowState s) {
    s.UndoAvailable = s.RedoAvailable = true;
    s.HasRecentFiles = s.HasExamples = true;
    s.FullSet = true;
    s.ExtendedSyntax = true;
    return s;
}

WindowState Edited() {
    WindowState s = Ready();
    s.ProgramReady = s.HistoryHolds = false;
    return WithFacts(s);
}

WindowState Cleared() {
    WindowState s = Ready();
    s.ProgramReady = false;
    return WithFacts(s);
}

WindowState AtZoomEnd(bool in) {
    WindowState s = WithFacts(Ready());
    (in ? s.CanZoomIn : s.CanZoomOut) = false;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    States, EnabledCommandsTest,
    ::testing::Values(
        // At start-up: nothing assembled, empty undo stack, no recent files,
        // the full set and the extended syntax off.
        Case{"Idle", WindowState{},
             With(NotRunnable, {Interrupts, Radix, Undo, Redo, RecentFiles, Examples})},
        // Assembled, stopped at a breakpoint, after the report's Reset: the
        // same commands.
        Case{"Assembled", WithFacts(Ready()), {Stop}},
        Case{"Running", WithFacts(Ready(RunPhase::Running)), WhileRunning},
        Case{"SlowRunning", WithFacts(Ready(RunPhase::SlowRunning)), WhileRunning},
        // A run whose source was edited meanwhile: Stop still ends it.
        Case{"RunningEdited",
             [] {
                 WindowState s = Edited();
                 s.Phase = RunPhase::Running;
                 return s;
             }(),
             WhileRunning},
        // The source edited or an assembly failed.
        Case{"Edited", Edited(), NotRunnable},
        // Memory > Clear: the history still holds, so Step Back can go back
        // across the Clear.
        Case{"MemoryCleared", Cleared(), With(RunCommands, {Stop})},
        Case{"FullSetOff",
             [] {
                 WindowState s = WithFacts(Ready());
                 s.FullSet = false;
                 return s;
             }(),
             {Stop, Interrupts}},
        Case{"ExtendedSyntaxOff",
             [] {
                 WindowState s = WithFacts(Ready());
                 s.ExtendedSyntax = false;
                 return s;
             }(),
             {Stop, Radix}},
        Case{"ZoomedIn", AtZoomEnd(true), {Stop, ZoomIn}},
        Case{"ZoomedOut", AtZoomEnd(false), {Stop, ZoomOut}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

// The row's buttons as the window's tests name their states.
TEST(RunButtonsTest, FollowTheCommandStates) {
    const RunButtons start = ButtonsOf(EnabledCommands(WindowState{}));
    EXPECT_EQ(start, ButtonsAtStart);
    EXPECT_TRUE(start.Compile && start.CodeAssistant && start.Delay);
    EXPECT_FALSE(start.Run || start.SlowRun || start.SingleStep || start.Reset || start.Halt);

    const RunButtons ready = ButtonsOf(EnabledCommands(Ready()));
    EXPECT_EQ(ready, ButtonsReady);
    EXPECT_EQ(ready, ButtonsAfterAssembly(start, true));
    EXPECT_EQ(ButtonsAfterAssembly(ready, false), start);
    EXPECT_EQ(ButtonsAfterInvalidation(ready), start);
    EXPECT_EQ(ButtonsOf(EnabledCommands(Ready(RunPhase::Running))), ButtonsRunning);
    EXPECT_EQ(ButtonsOf(EnabledCommands(Ready(RunPhase::SlowRunning))), ButtonsRunning);
    EXPECT_EQ(ButtonsOf(EnabledCommands(Edited())), start);
}

TEST(MenuTableTest, NamesAndKeysAreEachUsedOnce) {
    std::set<std::string> names, keys;
    for (const MenuRow& row : MenuRows()) {
        EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
        for (const char* key : row.Keys) {
            if (key != nullptr) {
                EXPECT_TRUE(keys.insert(key).second) << key << " on " << row.Name;
            }
        }
        EXPECT_EQ(&RowOf(row.Id), &row) << row.Name;
    }
    for (const MenuTitle& title : MenuTitles()) {
        if (title.Name != nullptr) {
            EXPECT_TRUE(names.insert(title.Name).second) << title.Name;
        }
    }
}

} // namespace
} // namespace pelmora

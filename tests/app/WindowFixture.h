// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MainWindow.h"
#include "control/Simulator.h"
#include "support/Controls.h"
#include "support/ScriptedToolkit.h"

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace pelmora::testing {

// Gives window tests a fresh machine, a scripted toolkit and a settings store that is cleared
// before and after each test. A test may write settings first, through ColumnStore() or a
// QSettings of its own; Open() then builds the window over Sim and Tk and waits until it is
// active.
inline std::unique_ptr<QSettings> ColumnStore() {
    auto settings =
        std::make_unique<QSettings>(QStringLiteral("Pelmora"), QStringLiteral("Pelmora"));
    settings->beginGroup(QStringLiteral("meminfo"));
    return settings;
}

// A shown, active main window over a fresh machine, with an empty settings
// store unless the test fills it before Open().
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora")).clear();
    }
    void TearDown() override {
        // The window goes first, so nothing it might store while closing outlives the clear below.
        Window.reset();
        QSettings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora")).clear();
    }

    MainWindow& Open() {
        Window = std::make_unique<MainWindow>(*Sim, Tk);
        Window->show();
        QApplication::setActiveWindow(Window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        return *Window;
    }

    MachineState& Machine() { return Sim->Machine; }

    std::unique_ptr<Simulator> Sim = std::make_unique<Simulator>();
    ScriptedToolkit Tk;
    // Declared last, so it is destroyed before the Sim and Tk it was built with.
    std::unique_ptr<MainWindow> Window;
};

} // namespace pelmora::testing

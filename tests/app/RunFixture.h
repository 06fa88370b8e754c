// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandButton.h"
#include "app/WindowFixture.h"
#include "control/ExecutionControl.h"
#include "editor/SourceEditor.h"

#include <ostream>
#include <string>

namespace pelmora {

inline void PrintTo(const RunButtons& b, std::ostream* os) {
    *os << "{Compile " << b.Compile << ", SingleStep " << b.SingleStep << ", SlowRun " << b.SlowRun
        << ", Run " << b.Run << ", CodeAssistant " << b.CodeAssistant << ", Delay " << b.Delay
        << ", Reset " << b.Reset << ", Halt " << b.Halt << "}";
}

namespace testing {

// The run buttons of a window, read back from the widgets.
inline RunButtons Buttons(const MainWindow& w) {
    return {Control<CommandButton>(w, "cmdCompile")->isEnabled(),
            Control<CommandButton>(w, "cmdSingleStep")->isEnabled(),
            Control<CommandButton>(w, "cmdSlowRun")->isEnabled(),
            Control<CommandButton>(w, "cmdRun")->isEnabled(),
            Control<CommandButton>(w, "cmdCodeAssistant")->isEnabled(),
            Control<CommandButton>(w, "cmdDelay")->isEnabled(),
            Control<CommandButton>(w, "cmdReset")->isEnabled(),
            Control<CommandButton>(w, "cmdHalt")->isEnabled()};
}

// Assembled and ready: the four run commands on, Stop off.
inline constexpr RunButtons ReadyButtons = ButtonsAfterAssembly(ButtonsAtStart, true);

// A window whose editor holds a program, typed in as CR LF text.
class RunTest : public WindowTest {
protected:
    MainWindow& Load(const std::string& source) {
        MainWindow& w = Open();
        Control<SourceEditor>(w, "txtCode")->SetText(source);
        return w;
    }
    MainWindow& Assembled(const std::string& source) {
        MainWindow& w = Load(source);
        Control<CommandButton>(w, "cmdCompile")->click();
        EXPECT_TRUE(Tk.Messages.isEmpty()) << Tk.LastMessage().toStdString();
        return w;
    }
    // Clicks Stop, which must be on; a Stop that is off still ends the loop,
    // so a failing test does not run for ever.
    static void PressStop(MainWindow& w, bool fromMenu = false) {
        const bool on = fromMenu ? Control<QAction>(w, "mnuHalt")->isEnabled()
                                 : Control<CommandButton>(w, "cmdHalt")->isEnabled();
        EXPECT_TRUE(on);
        if (!on)
            w.StopCode();
        else if (fromMenu)
            Control<QAction>(w, "mnuHalt")->trigger();
        else
            Control<CommandButton>(w, "cmdHalt")->click();
    }
    static QString Report(const char* microseconds, int tstates) {
        return QStringLiteral("End of code encountered. The program would take %1 microsec on "
                              "8085 (%2 T-States)")
            .arg(QString::fromLatin1(microseconds))
            .arg(tstates);
    }
};

} // namespace testing
} // namespace pelmora

#pragma once

#include "control/ExecutionControl.h"
#include "editor/SourceEditor.h"
#include "panel/CommandButton.h"
#include "panel/WindowFixture.h"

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
    return {w.cmdCompile->isEnabled(), w.cmdSingleStep->isEnabled(),    w.cmdSlowRun->isEnabled(),
            w.cmdRun->isEnabled(),     w.cmdCodeAssistant->isEnabled(), w.cmdDelay->isEnabled(),
            w.cmdReset->isEnabled(),   w.cmdHalt->isEnabled()};
}

// Assembled and ready: the four run commands on, Stop off.
inline constexpr RunButtons kAssembled = ButtonsAfterAssembly(ButtonsAtStart, true);

// A window whose editor holds a program, typed in as CR LF text.
class RunTest : public WindowTest {
protected:
    MainWindow& Load(const std::string& source) {
        MainWindow& w = Open();
        w.txtCode->SetText(source);
        return w;
    }
    MainWindow& Assembled(const std::string& source) {
        MainWindow& w = Load(source);
        w.cmdCompile->click();
        EXPECT_TRUE(Tk.Messages.isEmpty()) << Tk.LastMessage().toStdString();
        return w;
    }
    // Clicks Stop, which must be on; a Stop that is off still ends the loop,
    // so a failing test does not run for ever.
    static void PressStop(MainWindow& w, bool fromMenu = false) {
        const bool on = fromMenu ? w.mnuHalt->isEnabled() : w.cmdHalt->isEnabled();
        EXPECT_TRUE(on);
        if (!on)
            w.cmdHalt_Click();
        else if (fromMenu)
            w.mnuHalt->trigger();
        else
            w.cmdHalt->click();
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

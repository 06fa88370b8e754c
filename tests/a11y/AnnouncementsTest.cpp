// SPDX-License-Identifier: GPL-3.0-or-later
#include "a11y/Walk.h"
#include "app/CommandButton.h"
#include "app/MainWindow.h"
#include "app/WindowFixture.h"
#include "editor/SourceEditor.h"
#include "panel/RegisterPanel.h"
#include "support/BusReader.h"
#include "ui/AnnouncementThrottle.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

namespace pelmora::testing {
namespace {

// What reached assistive technology, in place of the platform bridge.
struct Heard {
    QString Control;
    QAccessible::Event Type = QAccessible::InvalidEvent;
    QString Removed = {}, Inserted = {}; // text updates
    int Start = -1, End = -1;            // selections
};

QList<Heard>& Log() {
    static QList<Heard> log;
    return log;
}

void Record(QAccessibleEvent* event) {
    Heard heard{event->object() ? event->object()->objectName() : QString(), event->type()};
    if (event->type() == QAccessible::TextUpdated) {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        heard.Removed = update->textRemoved();
        heard.Inserted = update->textInserted();
    } else if (event->type() == QAccessible::TextSelectionChanged) {
        const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        heard.Start = selection->selectionStart();
        heard.End = selection->selectionEnd();
    }
    Log().append(heard);
}

// Time that moves only when the test says: a step of a run takes StepMs,
// whatever the machine's load.
class SteppedClock : public AnnouncementClock {
public:
    std::int64_t NowMs() const override { return Now; }
    void Start(int ms, std::function<void()> due) override {
        Deadline = Now + ms;
        Due = std::move(due);
    }
    void Stop() override { Deadline = -1; }
    bool Active() const override { return Deadline >= 0; }
    void Advance(int ms) {
        Now += ms;
        if (Deadline >= 0 && Now >= Deadline) {
            Deadline = -1;
            Due();
        }
    }

private:
    std::int64_t Now = 0;
    std::int64_t Deadline = -1;
    std::function<void()> Due;
};

// A window with assistive technology listening. Qt makes accessibility
// events only while its bridge is active, which takes a screen and an
// accessibility bus: the program runs under tests/a11y/with-a11y-bus.
class AnnouncementsTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 5000))
            GTEST_SKIP() << "no accessibility bus: run it under tests/a11y/with-a11y-bus";
        Previous = QAccessible::installUpdateHandler(&Record);
        Log().clear();
        // As the real toolkit does, and each step of a run takes its time.
        Tk.OnProcessEvents = [this] {
            Clock.Advance(StepMs);
            QCoreApplication::processEvents();
        };
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(Previous);
        WindowTest::TearDown();
    }
    MainWindow& Assembled(const char* source) {
        Window = std::make_unique<MainWindow>(*Sim, Tk);
        Window->Announcements().UseClock(Clock);
        Window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        Control<SourceEditor>(*Window, "txtCode")->SetText(source);
        Control<CommandButton>(*Window, "cmdCompile")->click();
        EXPECT_TRUE(Control<CommandButton>(*Window, "cmdSlowRun")->isEnabled())
            << Tk.LastMessage().toStdString();
        // Quiet again: what assembling changed has been heard, a while ago.
        EXPECT_FALSE(Window->Announcements().Holding());
        Clock.Advance(Window->Announcements().IntervalMs());
        QCoreApplication::processEvents();
        Log().clear();
        return *Window;
    }
    // The text updates of one control, as "removed>inserted".
    static QStringList TextsHeard(const char* control) {
        QStringList texts;
        for (const Heard& h : Log()) {
            if (h.Control == QLatin1String(control) && h.Type == QAccessible::TextUpdated)
                texts << h.Removed + QStringLiteral(">") + h.Inserted;
        }
        return texts;
    }
    static qsizetype CountHeard(const char* control) {
        return std::count_if(Log().begin(), Log().end(),
                             [&](const Heard& h) { return h.Control == QLatin1String(control); });
    }
    // The flag buttons (txtSf ... txtCyf) whose description, value and mark, was heard.
    static QStringList FlagsHeard() {
        QStringList flags;
        for (const Heard& h : Log()) {
            if (h.Type == QAccessible::DescriptionChanged && h.Control.endsWith(QLatin1Char('f')))
                flags << h.Control;
        }
        return flags;
    }
    // Each update starts from the text the one before left; the last leaves last.
    static void ExpectChained(const QStringList& updates, const QString& first,
                              const QString& last) {
        ASSERT_FALSE(updates.isEmpty()) << "nothing heard";
        QString before = first;
        for (const QString& update : updates) {
            EXPECT_TRUE(update.startsWith(before + QLatin1Char('>')))
                << update.toStdString() << " does not follow " << before.toStdString();
            before = update.section(QLatin1Char('>'), 1);
        }
        EXPECT_EQ(before, last);
    }

    static constexpr int StepMs = 10;
    SteppedClock Clock;
    QAccessible::UpdateHandler Previous = nullptr;
};

// 302 instructions: MVI, 150 x (DCR, JNZ), HLT.
constexpr auto Countdown = "MVI B,96\r\nLOOP: DCR B\r\nJNZ LOOP\r\nHLT";

TEST_F(AnnouncementsTest, SlowRunIsHeardAFewTimesASecondAndEndsWithTheFinalState) {
    MainWindow& w = Assembled(Countdown);
    Control<CommandButton>(w, "cmdSlowRun")->click();
    ASSERT_EQ(Control<QLineEdit>(w, "txtB")->text(), QStringLiteral("00"));
    ASSERT_EQ(Control<QLineEdit>(w, "txtPC")->text(), QStringLiteral("8006"));

    // The first step at once, then one update an interval, one at the end.
    const int elapsed = 302 * StepMs;
    const qsizetype most = 1 + elapsed / w.Announcements().IntervalMs() + 1;
    for (const char* control : {"txtB", "txtPC", "txtTstates", "txtF"})
        EXPECT_LE(TextsHeard(control).size(), most) << control;
    // B and the T-states change at every step: heard in every interval.
    for (const char* control : {"txtB", "txtTstates"})
        EXPECT_GE(TextsHeard(control).size(), most - 1) << control;
    for (const char* flag : {"txtSf", "txtZf", "txtACf", "txtPf", "txtCyf"})
        EXPECT_LE(CountHeard(flag), 2 * most) << flag << ": caption and value";
    EXPECT_LE(CountHeard("txtCode"), 4 * most) << "selection and caret of the highlighted line";

    // Read one after the other, the updates tell the whole way to the state
    // the run ended in, as soon as it has ended.
    ExpectChained(TextsHeard("txtB"), QStringLiteral("00"), QStringLiteral("00"));
    ExpectChained(TextsHeard("txtPC"), QStringLiteral("8000"), QStringLiteral("8006"));
    ExpectChained(TextsHeard("txtTstates"), QStringLiteral("0"),
                  Control<QLineEdit>(w, "txtTstates")->text());
    EXPECT_FALSE(w.Announcements().Holding());
}

// A reader that asks about what each step told it has its answers before
// the next step, not one answer a step. (A step that the machine's load holds
// up past the budget leaves some for the next: the count allows for that.)
TEST_F(AnnouncementsTest, SlowRunAnswersAReaderBeforeItsNextStep) {
    MainWindow& w = Assembled("MVI B,02\r\nLOOP: DCR B\r\nJNZ LOOP\r\nHLT"); // 6 steps, the HLT too
    BusReader reader;
    int steps = 0;
    Tk.OnProcessEvents = [&] {
        ++steps;
        reader.Ask(3);
        QCoreApplication::processEvents(); // one answer
    };
    Control<CommandButton>(w, "cmdSlowRun")->click();
    ASSERT_EQ(steps, 6);
    EXPECT_GT(reader.Answered, 2 * steps) << "one answer a step";
    QCoreApplication::processEvents();
}

// Steps within the interval still show at once on the screen; when the
// interval ends, one update per control tells what changed since the last
// one, and nothing of a value that changed and came back.
TEST_F(AnnouncementsTest, StepsInsideTheIntervalAreSummedUp) {
    MainWindow& w = Assembled("ADI FF\r\nADI 01\r\nADI 01\r\nHLT");
    Control<CommandButton>(w, "cmdSingleStep")->click(); // A=FF: S, AC and P set, heard at once
    EXPECT_EQ(TextsHeard("txtA"), QStringList{"00>FF"});
    // Every flag gains the reason for its value with the first step: Z and
    // CY too, once each, their reason heard with the value.
    EXPECT_EQ(FlagsHeard(), (QStringList{"txtSf", "txtZf", "txtACf", "txtPf", "txtCyf"}));
    EXPECT_EQ(Control<QPushButton>(w, "txtZf")->accessibleDescription(),
              QStringLiteral("0, Z=0 result not 0"));
    QCoreApplication::processEvents(); // the end of the step's turn: the next one is held

    Log().clear();
    Control<CommandButton>(w, "cmdSingleStep")->click(); // A=00: Z, AC, P and CY set, S clear
    EXPECT_EQ(Control<QPushButton>(w, "txtZf")->text(), QStringLiteral("1"))
        << "the screen shows every step";
    Control<CommandButton>(w, "cmdSingleStep")->click(); // A=01: every flag clear
    EXPECT_EQ(Control<QLineEdit>(w, "txtPC")->text(), QStringLiteral("8006"));
    EXPECT_TRUE(Log().isEmpty()) << Log().size() << " events, the first from "
                                 << Log().value(0).Control.toStdString();
    EXPECT_TRUE(w.Announcements().Holding());

    w.Announcements().Flush();
    EXPECT_FALSE(w.Announcements().Holding());
    EXPECT_EQ(TextsHeard("txtA"), QStringList{"FF>01"});
    EXPECT_EQ(TextsHeard("txtF"), QStringList{"94>00"});
    EXPECT_EQ(TextsHeard("txtPC"), QStringList{"8002>8006"});
    EXPECT_EQ(TextsHeard("txtTstates"), QStringList{"7>21"});
    // Z and CY are as they were, but the last step changed them back: they
    // are heard once, as changed.
    EXPECT_EQ(FlagsHeard(), (QStringList{"txtSf", "txtZf", "txtACf", "txtPf", "txtCyf"}));
    EXPECT_EQ(Control<QPushButton>(w, "txtZf")->accessibleDescription(),
              QStringLiteral("0, changed, Z=0 result not 0"));
    // The highlighted line as it is now: the HLT.
    const QTextCursor line = Control<SourceEditor>(w, "txtCode")->textCursor();
    ASSERT_TRUE(line.hasSelection());
    bool selection = false;
    for (const Heard& h : Log()) {
        if (h.Control == QLatin1String("txtCode") && h.Type == QAccessible::TextSelectionChanged) {
            selection = true;
            EXPECT_EQ(h.Start, line.selectionStart());
            EXPECT_EQ(h.End, line.selectionEnd());
        }
    }
    EXPECT_TRUE(selection);

    // Nothing more to tell: a second flush is silent.
    Log().clear();
    w.Announcements().Flush();
    EXPECT_TRUE(Log().isEmpty());
}

} // namespace
} // namespace pelmora::testing

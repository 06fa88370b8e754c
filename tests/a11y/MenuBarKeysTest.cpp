// SPDX-License-Identifier: GPL-3.0-or-later
#include "a11y/Walk.h"
#include "about/SplashWindow.h"
#include "app/CommandButton.h"
#include "app/MainWindow.h"
#include "app/WindowFixture.h"
#include "editor/SourceEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTextCursor>
#include <QWindow>

namespace pelmora::testing {
namespace {

// Drives the main window's menu bar with keystrokes alone and checks which title holds the
// keyboard, where focus lands afterwards and that the source text is untouched. Each test opens
// the window through OpenWithSource, so the editor starts with focus, then sends keys through Type
// or TapAlt. Outcomes are polled with qWaitFor, since activation and focus may settle only once
// events have been processed. Comparing the editor's text with Source shows whether a key leaked
// past the bar.
constexpr auto Source = "MVI A,01\r\nHLT";

// Keys go in as the window system hands them over: to the open menu while
// one is open, else to the active window, which passes them to its focus
// widget after the shortcuts have had their turn.
class MenuBarKeysTest : public WindowTest {
protected:
    // Focus is set explicitly because the tests expect txtCode to get the keyboard back whenever
    // the bar is left.
    MainWindow& OpenWithSource() {
        MainWindow& w = Open();
        Control<SourceEditor>(w, "txtCode")->SetText(Source);
        Control<SourceEditor>(w, "txtCode")->setFocus(Qt::OtherFocusReason);
        return w;
    }
    // The target is looked up afresh on each call, so a key that opens a menu redirects the next
    // one to it. A failed ASSERT returns from this helper only, not from the calling test.
    static void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        ASSERT_NE(target->windowHandle(), nullptr);
        QTest::keyClick(target->windowHandle(), key, modifiers);
    }
    // Tapping Alt alone: down and up with nothing between.
    static void TapAlt() {
        // Unlike Type, this ignores open menus: the tap goes to the active window even while a
        // popup is up.
        QWidget* target = QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyPress(target->windowHandle(), Qt::Key_Alt);
        QTest::keyRelease(target->windowHandle(), Qt::Key_Alt);
    }
    // The title that has the keyboard: its open menu, or the bar's active item.
    static QString ActiveTitle(MainWindow& w) {
        // Serves the failure messages; the checks themselves compare action pointers.
        QAction* active = w.menuBar()->activeAction();
        return active ? active->objectName() : QStringLiteral("(none)");
    }
    // Gives a placeholder when nothing has focus, so a poll can go on comparing while focus is
    // still moving.
    static QString Focused() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("(none)");
    }
    void TearDown() override {
        // Closing one popup can leave another active, such as the parent of a submenu, hence the
        // loop. The base class tears down last because this code still uses Window.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (Window)
            Window->Splash().hide();
        WindowTest::TearDown();
    }
};

// A title with a menu is known by the menu's objectName, as mnuFile is; one without is known by
// the action's own, as mnuAbout is.
QString TitleOf(QAction* action) {
    return action->menu() ? action->menu()->objectName() : action->objectName();
}

// Seven starts, two directions and seven steps each make 98 checked moves, all in one window, so
// every round must leave the bar clean for the next.
TEST_F(MenuBarKeysTest, F10AndTheArrowsReachEveryTitleFromEveryStart) {
    MainWindow& w = OpenWithSource();
    const QList<QAction*> titles = w.menuBar()->actions();
    // The modulo arithmetic below has 7 written into it, so a change in the number of titles has
    // to stop the test here.
    ASSERT_EQ(titles.size(), 7);
    // The active action alone is not enough: a title with a menu must also have that very menu
    // open, and one without must have no popup left over from its neighbour.
    const auto shown = [&](int i) {
        QAction* title = titles[i];
        const bool opened = title->menu() ? QApplication::activePopupWidget() == title->menu()
                                          : QApplication::activePopupWidget() == nullptr;
        return w.menuBar()->activeAction() == title && opened;
    };
    for (int start = 0; start < titles.size(); ++start) {
        for (const Qt::Key arrow : {Qt::Key_Right, Qt::Key_Left}) {
            SCOPED_TRACE(QStringLiteral("from %1, %2")
                             .arg(TitleOf(titles[start]), arrow == Qt::Key_Right
                                                              ? QStringLiteral("Right")
                                                              : QStringLiteral("Left"))
                             .toStdString());
            Type(Qt::Key_F10);
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown(0); })) << ActiveTitle(w).toStdString();
            for (int i = 0; i < start; ++i)
                Type(Qt::Key_Right);
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown(start); }))
                << ActiveTitle(w).toStdString();
            // All the way round and back to the start.
            const int step = arrow == Qt::Key_Right ? 1 : -1;
            for (int n = 1; n <= titles.size(); ++n) {
                Type(arrow);
                // In C++ the remainder takes the sign of the dividend, so 7 is added before the
                // second modulo. Left from title 0 gives -1 % 7 = -1, then 6. Going Right from 3
                // by two steps gives 5, then 12 % 7 = 5 again.
                const int expected = ((start + step * n) % 7 + 7) % 7;
                ASSERT_TRUE(QTest::qWaitFor([&] { return shown(expected); }))
                    << "expected " << TitleOf(titles[expected]).toStdString() << ", got "
                    << ActiveTitle(w).toStdString();
            }
            Type(Qt::Key_Escape);
            // The circle ended on the starting title. If that has a menu, the first Escape only
            // closes it and a second is needed to leave the bar.
            if (titles[start]->menu())
                Type(Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([&] { return Focused() == QLatin1String("txtCode"); }))
                << Focused().toStdString();
            EXPECT_EQ(w.menuBar()->activeAction(), nullptr);
        }
    }
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->Text(), std::string(Source));
    EXPECT_FALSE(w.Splash().isVisible());
}

// About is a title without a menu: Return or Space on it opens the box, by
// every way there. Each row starts from a fresh window with the caret in
// the source.
TEST_F(MenuBarKeysTest, ReturnOrSpaceOnAboutOpensTheBox) {
    struct Route {
        const char* Name;
        void (*ToAbout)();
    };
    // Lambdas without captures convert to plain function pointers, which works here because Type
    // and TapAlt are static. With seven titles, six Rights from title 0 reach title 6, and one
    // Left wraps round to the same place. After F10 and Escape the menu is closed but the bar
    // still has the keyboard, so Left works from there too.
    static constexpr Route Routes[] = {
        {"F10 Left", [] { Type(Qt::Key_F10), Type(Qt::Key_Left); }},
        {"F10 Right x6",
         [] {
             Type(Qt::Key_F10);
             for (int i = 0; i < 6; ++i)
                 Type(Qt::Key_Right);
         }},
        {"F10 Escape Left", [] { Type(Qt::Key_F10), Type(Qt::Key_Escape), Type(Qt::Key_Left); }},
        {"F10 Down Right x6",
         [] {
             Type(Qt::Key_F10), Type(Qt::Key_Down);
             for (int i = 0; i < 6; ++i)
                 Type(Qt::Key_Right);
         }},
        {"Alt Left", [] { TapAlt(), Type(Qt::Key_Left); }},
        {"Alt Down Left", [] { TapAlt(), Type(Qt::Key_Down), Type(Qt::Key_Left); }},
    };
    for (const Route& route : Routes) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            SCOPED_TRACE(std::string(route.Name) + (key == Qt::Key_Return ? " Return" : " Space"));
            MainWindow& w = OpenWithSource();
            route.ToAbout();
            // The key must wait until About is active; sent earlier, it could act on another title
            // or end up in the source.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return w.menuBar()->activeAction() == Control<QAction>(w, "mnuAbout");
            })) << ActiveTitle(w).toStdString();
            Type(key);
            EXPECT_TRUE(QTest::qWaitFor([&] { return w.Splash().isVisible(); }));
            EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->Text(), std::string(Source));
            w.Splash().hide();
            // Qt reports a focus widget only while one of the program's windows has the focus, so
            // the main window is made active before focus is checked.
            QApplication::setActiveWindow(&w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            // The keyboard is back where it was.
            EXPECT_TRUE(QTest::qWaitFor([&] { return Focused() == QLatin1String("txtCode"); }))
                << Focused().toStdString();
            EXPECT_EQ(w.menuBar()->activeAction(), nullptr);
        }
    }
}

// While the bar has the keyboard, typing, editing keys and the window's own
// shortcuts change nothing in the program; Escape gives the keyboard back
// (a second Escape when the key opened a menu).
TEST_F(MenuBarKeysTest, NoKeyReachesTheEditorWhileTheBarHasTheKeyboard) {
    MainWindow& w = OpenWithSource();
    // Gives Ctrl+V something to insert, so a paste that got through would show in the text.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    struct Key {
        Qt::Key Code;
        Qt::KeyboardModifiers Modifiers;
    };
    // Leaks show up in different places: typing, deleting and pasting in the text, Ctrl+A in the
    // selection, F4 and Alt+C in the buttons checked after the loops.
    static constexpr Key Keys[] = {
        {Qt::Key_X, Qt::NoModifier},         {Qt::Key_1, Qt::NoModifier},
        {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},
        {Qt::Key_Tab, Qt::NoModifier},       {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Up, Qt::NoModifier},        {Qt::Key_Down, Qt::NoModifier},
        {Qt::Key_V, Qt::ControlModifier},    {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_A, Qt::ControlModifier},    {Qt::Key_Z, Qt::ControlModifier},
        {Qt::Key_F4, Qt::NoModifier},        {Qt::Key_C, Qt::AltModifier},
    };
    for (const bool fromPopup : {false, true}) {
        for (const Key& key : Keys) {
            SCOPED_TRACE(QKeySequence(key.Code | key.Modifiers).toString().toStdString() +
                         (fromPopup ? " in the File menu" : " on About"));
            Control<SourceEditor>(w, "txtCode")->setFocus(Qt::OtherFocusReason);
            // At the end of the text Backspace has a character to remove. Moving the caret also
            // clears any selection, so the selection check below speaks for this key alone.
            Control<SourceEditor>(w, "txtCode")->moveCursor(QTextCursor::End);
            Type(Qt::Key_F10);
            // F10 has already opened the first title's menu, which is all the popup case needs.
            // Left goes on to About, where no menu is open and the bar itself gets the key.
            if (!fromPopup) {
                Type(Qt::Key_Left);
                ASSERT_TRUE(QTest::qWaitFor([&] {
                    return w.menuBar()->activeAction() == Control<QAction>(w, "mnuAbout");
                }));
            }
            Type(key.Code, key.Modifiers);
            EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->Text(), std::string(Source));
            // Stops as soon as the bar is inactive, so no spare Escape goes to the editor. On
            // About one is enough after a key that opened nothing; with a menu open it takes two.
            // The limit turns a bar that will not let go into a failed check instead of an endless
            // loop.
            for (int i = 0; i < 2 && w.menuBar()->activeAction(); ++i)
                Type(Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return Focused() == QLatin1String("txtCode"); }))
                << Focused().toStdString();
            EXPECT_EQ(w.menuBar()->activeAction(), nullptr);
            EXPECT_FALSE(Control<SourceEditor>(w, "txtCode")->textCursor().hasSelection());
        }
    }
    EXPECT_FALSE(w.Splash().isVisible());
    // Checked once, after 14 keys in 2 places, so these messages name the shortcut themselves
    // instead of relying on the trace.
    EXPECT_FALSE(Control<CommandButton>(w, "cmdSingleStep")->isEnabled())
        << "F4 assembled the program";
    EXPECT_TRUE(
        Control<CommandButton>(w, "cmdCodeAssistant")->text().startsWith(QLatin1String("Start")))
        << "Alt+C started the Code Assistant";
}

// F10 in the bar leaves it as Escape does; a tap of Alt there too.
TEST_F(MenuBarKeysTest, F10OrAltAgainLeavesTheBar) {
    MainWindow& w = OpenWithSource();
    // Both rounds use the same window, so the second also shows that the bar can be entered again
    // after F10 has left it. About is the place to leave from because it has no menu that would
    // have to close first.
    for (const bool withAlt : {false, true}) {
        SCOPED_TRACE(withAlt ? "Alt" : "F10");
        Type(Qt::Key_F10);
        Type(Qt::Key_Left);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return w.menuBar()->activeAction() == Control<QAction>(w, "mnuAbout"); }));
        if (withAlt)
            TapAlt();
        else
            Type(Qt::Key_F10);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Focused() == QLatin1String("txtCode"); }))
            << Focused().toStdString();
        EXPECT_EQ(w.menuBar()->activeAction(), nullptr);
    }
    // Tapping Alt twice enters the bar and leaves it.
    TapAlt();
    // activeAction returns a QAction, so the File menu is compared through its menuAction. Waiting
    // here makes sure the second tap arrives while the bar is active.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.menuBar()->activeAction() == Control<QMenu>(w, "mnuFile")->menuAction(); }));
    TapAlt();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Focused() == QLatin1String("txtCode"); }));
    EXPECT_EQ(w.menuBar()->activeAction(), nullptr);
    EXPECT_EQ(Control<SourceEditor>(w, "txtCode")->Text(), std::string(Source));
}

} // namespace
} // namespace pelmora::testing

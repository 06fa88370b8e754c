// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/SplashWindow.h"

#include "support/ScriptedToolkit.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace pelmora {
namespace {

// Exercises the splash form in its two roles, as a timed start-up splash and as an About box
// without a time-out. A bare QWidget stands in for the main window, and the scripted toolkit
// records opened links and messages instead of acting on the desktop. Most tests call Timer1_Timer
// directly to play the time-out, so they need not wait for it. Tk is declared before Splash
// because Splash is built from it and has to be destroyed first.
class SplashWindowTest : public ::testing::Test {
protected:
    // EXPECT is used because ASSERT needs a function returning void; the name in the message tells
    // which label was not found.
    QLabel* Label(const char* name) {
        auto* label = Splash.findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        return label;
    }
    // Clicks near the top left corner, where QTest would otherwise pick the widget's centre.
    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4)); }

    testing::ScriptedToolkit Tk;
    QWidget MainWindow;
    SplashWindow Splash{Tk};
};

TEST_F(SplashWindowTest, StartUpShowsTheMainWindowThenTheSplashInFrontUntilTheTimeOut) {
    Splash.ShowAtStartUp(MainWindow);

    EXPECT_TRUE(MainWindow.isVisible());
    EXPECT_TRUE(Splash.isVisible());
    ASSERT_NE(Splash.windowHandle(), nullptr);
    // The transient parent is what asks the window system to keep the splash above the main
    // window.
    EXPECT_EQ(Splash.windowHandle()->transientParent(), MainWindow.windowHandle());
    EXPECT_TRUE(Splash.Timer1().isActive());
    EXPECT_EQ(Splash.Timer1().interval(), 2500);

    Splash.Timer1_Timer();

    EXPECT_FALSE(Splash.isVisible());
    EXPECT_FALSE(Splash.Timer1().isActive());
    EXPECT_TRUE(MainWindow.isVisible());
}

TEST_F(SplashWindowTest, TheRealTimerHidesTheSplash) {
    Splash.ShowAtStartUp(MainWindow);
    // An interval of 0 fires as soon as the event loop runs, which the waiting macro below takes
    // care of; its 5000 ms only limit how long a failure takes. This proves the timer is really
    // connected to the hiding, which calling the handler by hand cannot.
    Splash.Timer1().setInterval(0);
    Splash.Timer1().start();

    QTRY_VERIFY_WITH_TIMEOUT(!Splash.isVisible(), 5000);
    EXPECT_FALSE(Splash.Timer1().isActive());
}

// A click on the form or one of its first four labels, or a key, hides it at once.
class SplashEarlyHideTest : public SplashWindowTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(SplashEarlyHideTest, HidesAtOnceAndTheLaterTickOnlyStopsTheTimer) {
    Splash.ShowAtStartUp(MainWindow);
    // "key" and "form" are special cases; other parameters are the objectName of the label to
    // click.
    const std::string target = GetParam();
    if (target == "key")
        QTest::keyClick(&Splash, Qt::Key_Space);
    else if (target == "form")
        Click(&Splash);
    else
        Click(Label(target.c_str()));

    EXPECT_FALSE(Splash.isVisible());
    EXPECT_TRUE(Splash.Timer1().isActive());

    Splash.Timer1_Timer();

    EXPECT_FALSE(Splash.isVisible());
    EXPECT_FALSE(Splash.Timer1().isActive());
    EXPECT_TRUE(MainWindow.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Targets, SplashEarlyHideTest,
                         ::testing::Values("form", "Label1", "Label2", "Label3", "Label4", "key"));

TEST_F(SplashWindowTest, AboutShowsTheFormWithNoTimeOutUntilClicked) {
    Splash.ShowAtStartUp(MainWindow);
    Splash.Timer1_Timer();

    Splash.ShowAbout();

    EXPECT_TRUE(Splash.isVisible());
    EXPECT_FALSE(Splash.Timer1().isActive());
    Click(&Splash);
    EXPECT_FALSE(Splash.isVisible());
}

TEST_F(SplashWindowTest, AboutBeforeTheStartUpTickIsNotHiddenByIt) {
    Splash.ShowAtStartUp(MainWindow);
    Click(&Splash);

    // The click hid the splash but left its timer running. ShowAbout has to stop that timer, or
    // the pending tick would close the box the user has just opened.
    Splash.ShowAbout();

    EXPECT_TRUE(Splash.isVisible());
    EXPECT_FALSE(Splash.Timer1().isActive());
}

TEST_F(SplashWindowTest, AboutBringsAShownFormForward) {
    Splash.ShowAbout(&MainWindow);
    // The second call meets a form that is already visible and must neither hide it nor start the
    // timer.
    Splash.ShowAbout(&MainWindow);

    EXPECT_TRUE(Splash.isVisible());
    EXPECT_FALSE(Splash.Timer1().isActive());
}

TEST_F(SplashWindowTest, OnlyTheFirstStartUpStartsTheTimeOut) {
    Splash.ShowAtStartUp(MainWindow);
    Splash.Timer1_Timer();

    // A repeated start-up call shows the form again but leaves the timer off, so no tick will hide
    // it.
    Splash.ShowAtStartUp(MainWindow);

    EXPECT_TRUE(Splash.isVisible());
    EXPECT_FALSE(Splash.Timer1().isActive());
}

TEST_F(SplashWindowTest, ClosingTheMainWindowEndsTheProgramWhileTheAboutBoxIsShown) {
    // The program only quits on its last window from inside the event loop.
    bool lastClosed = false;
    // Declared after lastClosed and so destroyed before it, which drops the connections before the
    // flag they write to is gone.
    QObject context;
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &context,
                     [&lastClosed] { lastClosed = true; });
    MainWindow.show();
    Splash.ShowAbout(); // standing on its own, not held by the main window
    // Queued with a zero delay so that the close happens once exec is running.
    QTimer::singleShot(0, &MainWindow, [this] { MainWindow.close(); });
    QTimer safety;
    safety.setSingleShot(true);
    // If closing the window does not end the loop, this does so after five seconds with code 1.
    // The test then fails instead of hanging, and a result of 0 means the program quit by itself.
    QObject::connect(&safety, &QTimer::timeout, &context, [] { QCoreApplication::exit(1); });
    safety.start(5000);

    const int result = QApplication::exec();

    EXPECT_TRUE(lastClosed);
    EXPECT_EQ(result, 0);
}

TEST_F(SplashWindowTest, TheLinkOpensTheWebPageAndLeavesTheFormShown) {
    Splash.ShowAbout(&MainWindow);
    QLabel* link = Label("Label5");

    Click(link);

    // Comparing the whole list also catches a link opened twice by one click.
    EXPECT_EQ(Tk.OpenedUrls, QStringList{QStringLiteral("https://pelmora.example.org")});
    EXPECT_TRUE(Splash.isVisible());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(Tk.Messages.isEmpty());
}

TEST_F(SplashWindowTest, ALinkThatCannotBeOpenedIsReported) {
    // Makes the toolkit refuse the link, so the click takes the failure path: one message that
    // names the page, with the form left open.
    Tk.OpenUrlSucceeds = false;
    Splash.ShowAbout(&MainWindow);

    Click(Label("Label5"));

    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_TRUE(Tk.LastMessage().contains(QStringLiteral("https://pelmora.example.org")));
    EXPECT_TRUE(Splash.isVisible());
}

TEST_F(SplashWindowTest, TheWebPageCaptionDoesNothing) {
    Splash.ShowAbout(&MainWindow);

    // Label6 is neither one of the four labels that hide the form nor the link, so a click on it
    // must have no effect.
    Click(Label("Label6"));

    EXPECT_TRUE(Splash.isVisible());
    EXPECT_TRUE(Tk.OpenedUrls.isEmpty());
}

TEST_F(SplashWindowTest, ShowsTheProductTexts) {
    EXPECT_EQ(Splash.objectName(), QStringLiteral("frmSplash"));
    EXPECT_EQ(Label("Label1")->text(), QStringLiteral("Pelmora"));
    EXPECT_EQ(Label("Label3")->text(), QStringLiteral("Version 6.2"));
    EXPECT_EQ(Label("Label6")->text(), QStringLiteral("webpage:"));
    EXPECT_EQ(Label("Label5")->text(), QStringLiteral("https://pelmora.example.org"));
    const QFont title = Label("Label1")->font();
    // Either the named family or a bold font passes, so the title may fall back to another
    // typeface as long as it is bold.
    EXPECT_TRUE(title.family() == QStringLiteral("Decollage") || title.bold());
    for (const char* line : {"Line1", "Line2", "Line3", "Line4"})
        EXPECT_NE(Splash.findChild<QWidget*>(QString::fromLatin1(line)), nullptr) << line;
}

TEST_F(SplashWindowTest, PaintsTheRampFromYellowAtTheTop) {
    const QImage image = Splash.grab().toImage();
    const int bottom = image.height() - 1; // row 0 and the last row are the edge line

    EXPECT_EQ(image.pixelColor(4, 1), QColor(250, 250, 100));
    // The last stripe that starts inside the window, at y = 250 of 260.
    ASSERT_EQ(Splash.height(), 260);
    // With a height of 260, bottom is 259 and this samples row 258, inside the stripe that starts
    // at 250. Red and green stay at 250 while blue has risen from 100 to 196.
    EXPECT_EQ(image.pixelColor(4, bottom - 1), QColor(250, 250, 196));
}

} // namespace
} // namespace pelmora

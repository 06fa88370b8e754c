#include "about/SplashWindow.h"

#include "support/ScriptedToolkit.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace pelmora {
namespace {

class SplashWindowTest : public ::testing::Test {
protected:
    QLabel* Label(const char* name) {
        auto* label = splash.findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        return label;
    }
    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4)); }

    testing::ScriptedToolkit Tk;
    QWidget mainWindow;
    SplashWindow splash{Tk};
};

TEST_F(SplashWindowTest, StartUpShowsTheMainWindowThenTheSplashInFrontUntilTheTimeOut) {
    splash.ShowAtStartUp(mainWindow);

    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_TRUE(splash.isVisible());
    ASSERT_NE(splash.windowHandle(), nullptr);
    EXPECT_EQ(splash.windowHandle()->transientParent(), mainWindow.windowHandle());
    EXPECT_TRUE(splash.Timer1().isActive());
    EXPECT_EQ(splash.Timer1().interval(), 2500);

    splash.Timer1_Timer();

    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.Timer1().isActive());
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(SplashWindowTest, TheRealTimerHidesTheSplash) {
    splash.ShowAtStartUp(mainWindow);
    splash.Timer1().setInterval(0);
    splash.Timer1().start();

    QTRY_VERIFY_WITH_TIMEOUT(!splash.isVisible(), 5000);
    EXPECT_FALSE(splash.Timer1().isActive());
}

// A click on the form or one of its first four labels, or a key, hides it at once.
class SplashEarlyHideTest : public SplashWindowTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(SplashEarlyHideTest, HidesAtOnceAndTheLaterTickOnlyStopsTheTimer) {
    splash.ShowAtStartUp(mainWindow);
    const std::string target = GetParam();
    if (target == "key")
        QTest::keyClick(&splash, Qt::Key_Space);
    else if (target == "form")
        Click(&splash);
    else
        Click(Label(target.c_str()));

    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(splash.Timer1().isActive());

    splash.Timer1_Timer();

    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.Timer1().isActive());
    EXPECT_TRUE(mainWindow.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Targets, SplashEarlyHideTest,
                         ::testing::Values("form", "Label1", "Label2", "Label3", "Label4", "key"));

TEST_F(SplashWindowTest, AboutShowsTheFormWithNoTimeOutUntilClicked) {
    splash.ShowAtStartUp(mainWindow);
    splash.Timer1_Timer();

    splash.ShowAbout();

    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(splash.Timer1().isActive());
    Click(&splash);
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(SplashWindowTest, AboutBeforeTheStartUpTickIsNotHiddenByIt) {
    splash.ShowAtStartUp(mainWindow);
    Click(&splash);

    splash.ShowAbout();

    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(splash.Timer1().isActive());
}

TEST_F(SplashWindowTest, AboutBringsAShownFormForward) {
    splash.ShowAbout(&mainWindow);
    splash.ShowAbout(&mainWindow);

    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(splash.Timer1().isActive());
}

TEST_F(SplashWindowTest, OnlyTheFirstStartUpStartsTheTimeOut) {
    splash.ShowAtStartUp(mainWindow);
    splash.Timer1_Timer();

    splash.ShowAtStartUp(mainWindow);

    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(splash.Timer1().isActive());
}

TEST_F(SplashWindowTest, ClosingTheMainWindowEndsTheProgramWhileTheAboutBoxIsShown) {
    // The program only quits on its last window from inside the event loop.
    bool lastClosed = false;
    QObject context;
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &context,
                     [&lastClosed] { lastClosed = true; });
    mainWindow.show();
    splash.ShowAbout(); // standing on its own, not held by the main window
    QTimer::singleShot(0, &mainWindow, [this] { mainWindow.close(); });
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, &context, [] { QCoreApplication::exit(1); });
    safety.start(5000);

    const int result = QApplication::exec();

    EXPECT_TRUE(lastClosed);
    EXPECT_EQ(result, 0);
}

TEST_F(SplashWindowTest, TheLinkOpensTheWebPageAndLeavesTheFormShown) {
    splash.ShowAbout(&mainWindow);
    QLabel* link = Label("Label5");

    Click(link);

    EXPECT_EQ(Tk.OpenedUrls, QStringList{QStringLiteral("https://pelmora.example.org")});
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(Tk.Messages.isEmpty());
}

TEST_F(SplashWindowTest, ALinkThatCannotBeOpenedIsReported) {
    Tk.OpenUrlSucceeds = false;
    splash.ShowAbout(&mainWindow);

    Click(Label("Label5"));

    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_TRUE(Tk.LastMessage().contains(QStringLiteral("https://pelmora.example.org")));
    EXPECT_TRUE(splash.isVisible());
}

TEST_F(SplashWindowTest, TheWebPageCaptionDoesNothing) {
    splash.ShowAbout(&mainWindow);

    Click(Label("Label6"));

    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(Tk.OpenedUrls.isEmpty());
}

TEST_F(SplashWindowTest, ShowsTheProductTexts) {
    EXPECT_EQ(splash.objectName(), QStringLiteral("frmSplash"));
    EXPECT_EQ(Label("Label1")->text(), QStringLiteral("Pelmora"));
    EXPECT_EQ(Label("Label3")->text(), QStringLiteral("Version 6.2"));
    EXPECT_EQ(Label("Label6")->text(), QStringLiteral("webpage:"));
    EXPECT_EQ(Label("Label5")->text(), QStringLiteral("https://pelmora.example.org"));
    const QFont title = Label("Label1")->font();
    EXPECT_TRUE(title.family() == QStringLiteral("Decollage") || title.bold());
    for (const char* line : {"Line1", "Line2", "Line3", "Line4"})
        EXPECT_NE(splash.findChild<QWidget*>(QString::fromLatin1(line)), nullptr) << line;
}

TEST_F(SplashWindowTest, PaintsTheRampFromYellowAtTheTop) {
    const QImage image = splash.grab().toImage();
    const int bottom = image.height() - 1; // row 0 and the last row are the edge line

    EXPECT_EQ(image.pixelColor(4, 1), QColor(250, 250, 100));
    // The last stripe that starts inside the window, at y = 250 of 260.
    ASSERT_EQ(splash.height(), 260);
    EXPECT_EQ(image.pixelColor(4, bottom - 1), QColor(250, 250, 196));
}

} // namespace
} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
// Help > Pelmora Help: the manual in a window of its own.
#include "about/HelpWindow.h"
#include "app/AccessMenuBar.h"
#include "app/WindowFixture.h"
#include "support/ToolWindowPlace.h"

#include <QAction>
#include <QMenu>
#include <QTextBrowser>

namespace pelmora::testing {
namespace {

using WindowHelpTest = WindowTest;

TEST_F(WindowHelpTest, HelpStandsBetweenMemoryAndAboutAndF1IsItsOwn) {
    MainWindow& w = Open();
    QStringList titles;
    for (QAction* title : w.findChild<AccessMenuBar*>()->actions())
        titles.append(title->text());
    const qsizetype help = titles.indexOf(QStringLiteral("&Help"));
    ASSERT_GT(help, 0);
    EXPECT_EQ(titles[help - 1], QStringLiteral("&Memory"));
    EXPECT_EQ(titles[help + 1], QStringLiteral("&About"));
    // About stays a command on the bar, not a menu.
    EXPECT_EQ(w.findChild<AccessMenuBar*>()->actions()[help + 1]->menu(), nullptr);

    QStringList onF1;
    for (QAction* action : w.findChildren<QAction*>())
        if (action->shortcuts().contains(QKeySequence(Qt::Key_F1)))
            onF1.append(action->objectName());
    EXPECT_EQ(onF1, QStringList{QStringLiteral("mnuHelpContents")});
}

TEST_F(WindowHelpTest, F1OpensTheContentsAndLinksAreFollowed) {
    MainWindow& w = Open();
    QTest::keyClick(&w, Qt::Key_F1);
    auto* help = w.findChild<HelpWindow*>(QStringLiteral("frmHelp"));
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    EXPECT_EQ(help->accessibleName(), QStringLiteral("Pelmora Help"));
    ExpectBesideTheMenus(*help, w);
    QTextBrowser& browser = help->Browser();
    EXPECT_EQ(browser.source(), QUrl(QStringLiteral("qrc:/help/index.html")));
    EXPECT_TRUE(browser.toPlainText().contains(QStringLiteral("Getting started")));

    // The first link, by the keyboard: Tab reaches it, Enter follows it.
    QTest::keyClick(&browser, Qt::Key_Tab);
    QTest::keyClick(&browser, Qt::Key_Return);
    EXPECT_EQ(browser.source(), QUrl(QStringLiteral("qrc:/help/getting-started.html")));
    EXPECT_FALSE(browser.toPlainText().isEmpty());
    EXPECT_TRUE(Tk.OpenedUrls.isEmpty());
    QTest::keyClick(&browser, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(browser.source(), QUrl(QStringLiteral("qrc:/help/index.html")));

    // A link out of the manual goes to the desktop's browser.
    Q_EMIT browser.anchorClicked(QUrl(QStringLiteral("https://example.org/")));
    EXPECT_EQ(Tk.OpenedUrls, QStringList{QStringLiteral("https://example.org/")});
    EXPECT_EQ(browser.source(), QUrl(QStringLiteral("qrc:/help/index.html")));

    QTest::keyClick(&browser, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    Control<QAction>(w, "mnuHelpContents")->trigger(); // shown again, where it was
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(w.findChildren<HelpWindow*>().size(), 1);
}

} // namespace
} // namespace pelmora::testing

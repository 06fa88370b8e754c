// SPDX-License-Identifier: GPL-3.0-or-later
// The manual shipped with the program: a resource file that lists exactly the
// pages there are, pages that parse, and links that lead to a page and an
// anchor, read the way the help window will read them (from the resource).

#include "app/core/MenuTable.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Checks the manual in two forms, as files in the source folder and as the resource built into
// this test. ResourceFiles reads the list that the other checks start from, and Pages narrows it
// to the HTML files. ReadPage loads a page into a text browser and collects its title, anchors and
// links, which the link test follows from index.html until no new page turns up. The last test
// ties the examples page to the example programs.
const QString HelpDir = QStringLiteral(PELMORA_HELP_DIR);
const QString Prefix = QStringLiteral("/help");

// A file that cannot be opened gives the same empty array as an empty file, so callers must check
// for emptiness where the difference matters.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The <file> entries of help.qrc, which must all stand under the one prefix.
QStringList ResourceFiles() {
    QXmlStreamReader xml(ReadAll(HelpDir + QStringLiteral("/help.qrc")));
    QStringList files;
    QString prefix;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("qresource"))
            prefix = xml.attributes().value(QLatin1String("prefix")).toString();
        else if (xml.name() == QLatin1String("file")) {
            EXPECT_EQ(prefix, Prefix);
            // readElementText also moves the reader to the end tag, so the loop goes on with the
            // next entry.
            files << xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return files;
}

QStringList Pages() {
    return ResourceFiles().filter(QRegularExpression(QStringLiteral("\\.html$")));
}

struct PageLinks {
    QStringList Hrefs;
    QSet<QString> Anchors;
    QString Title;
};

// What Qt's rich text makes of a page: its title, its anchors, its links.
PageLinks ReadPage(QTextBrowser& browser, const QUrl& url) {
    browser.setSource(url);
    PageLinks page;
    page.Title = browser.documentTitle();
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString& name : format.anchorNames())
                page.Anchors.insert(name);
            // An anchor that is only a name has no target and is not a link.
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                page.Hrefs << format.anchorHref();
        }
    }
    return page;
}

QUrl PageUrl(const QString& file) {
    // For index.html this gives qrc:/help/index.html.
    return QUrl(QStringLiteral("qrc:") + Prefix + QLatin1Char('/') + file);
}

TEST(HelpPagesTest, TheResourceFileListsEveryFileOfTheFolderAndNothingElse) {
    const QStringList listed = ResourceFiles();
    ASSERT_TRUE(listed.contains(QStringLiteral("index.html")));
    EXPECT_EQ(listed.size(), QSet<QString>(listed.begin(), listed.end()).size()) << "a file twice";

    QStringList present = QDir(HelpDir).entryList(
        {QStringLiteral("*.html"), QStringLiteral("*.css"), QStringLiteral("*.png")}, QDir::Files);
    QStringList sortedListed = listed;
    sortedListed.sort();
    present.sort();
    EXPECT_EQ(sortedListed, present);

    // This test is built with the resource file, as the window will be.
    for (const QString& file : listed) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray shipped = ReadAll(HelpDir + QLatin1Char('/') + file);
        EXPECT_FALSE(shipped.isEmpty());
        EXPECT_EQ(ReadAll(QLatin1Char(':') + Prefix + QLatin1Char('/') + file), shipped);
    }
}

TEST(HelpPagesTest, EveryPageIsWellFormedWithATitleAndNeedsNothingFromOutside) {
    for (const QString& file : Pages()) {
        SCOPED_TRACE(file.toStdString());
        QXmlStreamReader xml(ReadAll(HelpDir + QLatin1Char('/') + file));
        QString title;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QString tag = xml.name().toString();
            EXPECT_FALSE(tag == QLatin1String("script") || tag == QLatin1String("object") ||
                         tag == QLatin1String("iframe") || tag == QLatin1String("embed"))
                << tag.toStdString();
            for (const char* attribute : {"href", "src"}) {
                // A missing attribute gives an empty string, which passes both checks below.
                const QString target = xml.attributes().value(QLatin1String(attribute)).toString();
                // Only pages, anchors and style sheets of the manual itself:
                // the help works offline and from a resource alike.
                EXPECT_FALSE(QUrl(target).isValid() && !QUrl(target).isRelative())
                    << target.toStdString();
                EXPECT_FALSE(target.startsWith(QLatin1Char('/'))) << target.toStdString();
            }
            // Comes after the attribute checks because readElementText moves the reader on to the
            // end of the title.
            if (tag == QLatin1String("title"))
                title = xml.readElementText();
        }
        EXPECT_FALSE(xml.hasError())
            << xml.errorString().toStdString() << " at line " << xml.lineNumber();
        EXPECT_FALSE(title.trimmed().isEmpty());
    }
}

TEST(HelpPagesTest, EveryLinkLeadsToAPageAndAnchorAndEveryPageCanBeReached) {
    const QStringList pages = Pages();
    QTextBrowser browser;
    // A page is entered here when it is queued, not when it is read, so pages that link to each
    // other are read once and the loop ends.
    QSet<QString> reached{QStringLiteral("index.html")};
    QStringList toRead{QStringLiteral("index.html")};
    while (!toRead.isEmpty()) {
        const QString file = toRead.takeFirst();
        const QUrl url = PageUrl(file);
        const PageLinks page = ReadPage(browser, url);
        EXPECT_FALSE(page.Title.isEmpty()) << file.toStdString();
        for (const QString& href : page.Hrefs) {
            SCOPED_TRACE((file + QStringLiteral(" -> ") + href).toStdString());
            // Resolves as a browser would: on qrc:/help/a.html, b.html#c leads to
            // qrc:/help/b.html#c, and #c alone stays on the page.
            const QUrl target = url.resolved(QUrl(href));
            const QString targetFile = target.path().section(QLatin1Char('/'), -1);
            ASSERT_EQ(target.scheme(), QLatin1String("qrc"));
            // Holds only for files directly under the prefix; a link into a subfolder fails here.
            ASSERT_EQ(target.path(), Prefix + QLatin1Char('/') + targetFile);
            ASSERT_TRUE(pages.contains(targetFile));
            if (target.hasFragment()) {
                // The fragment is removed so that the page itself is loaded, and the anchor is
                // then looked up among its names.
                const PageLinks linked = ReadPage(browser, target.adjusted(QUrl::RemoveFragment));
                EXPECT_TRUE(linked.Anchors.contains(target.fragment()));
            }
            if (!reached.contains(targetFile)) {
                reached.insert(targetFile);
                toRead << targetFile;
            }
        }
    }
    // What the walk did not reach has no chain of links from index.html.
    for (const QString& file : pages)
        EXPECT_TRUE(reached.contains(file)) << file.toStdString() << " is linked from no page";
}

TEST(HelpPagesTest, TheExamplesPageNamesEveryShippedExampleWithItsTitle) {
    const QString page = QString::fromUtf8(ReadAll(HelpDir + QStringLiteral("/examples.html")));
    const QDir examples(QStringLiteral(PELMORA_EXAMPLES_DIR));
    const QStringList files = examples.entryList({QStringLiteral("*.asm")}, QDir::Files);
    // With no examples found, the loop would pass without checking anything.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray text = ReadAll(examples.filePath(file));
        // Takes the first line up to its CR and drops the leading "; ", so "; Add two bytes" gives
        // "Add two bytes".
        const QString title = QString::fromLatin1(text.left(text.indexOf('\r'))).mid(2);
        EXPECT_TRUE(page.contains(QStringLiteral("<code>") + file + QStringLiteral("</code>")));
        // Searches the HTML source, not the shown text, so a title must stand there character for
        // character; an & written as an entity would not match.
        EXPECT_TRUE(page.contains(title)) << title.toStdString();
    }
}

// Every command of the window's menu table has its row in the manual's
// table of menus: its text as the menu shows it, and each of its keys.
// A command added to the table without a help entry fails here.
TEST(HelpPagesTest, EveryMenuCommandHasItsEntryWithItsKeys) {
    const QString page = QString::fromUtf8(ReadAll(HelpDir + QStringLiteral("/commands.html")));
    const qsizetype start = page.indexOf(QStringLiteral("<h2 id=\"menus\">"));
    ASSERT_GE(start, 0);
    const QString menus = page.mid(start, page.indexOf(QStringLiteral("</table>"), start) - start);
    for (const pelmora::MenuRow& row : pelmora::MenuRows()) {
        const QString text = QString::fromLatin1(row.Text).remove(QLatin1Char('&'));
        SCOPED_TRACE(text.toStdString());
        const QString cell = QStringLiteral("<td>") + text + QStringLiteral("</td>");
        const qsizetype at = menus.indexOf(cell);
        ASSERT_GE(at, 0) << "no row for the menu command";
        const QString rest = menus.mid(at + cell.size());
        const QString keys = rest.section(QStringLiteral("</td>"), 0, 0);
        for (const char* key : row.Keys) {
            if (!key)
                continue;
            EXPECT_TRUE(keys.contains(QStringLiteral("<kbd>%1</kbd>").arg(QLatin1String(key))))
                << key << " missing from " << keys.toStdString();
        }
    }
}

// No page still speaks of a shipped feature as one to come or as missing.
TEST(HelpPagesTest, NoPageCallsAShippedFeatureMissing) {
    const QStringList outdated = {
        QStringLiteral("later features"),  QStringLiteral("later versions"),
        QStringLiteral("not there yet"),   QStringLiteral("not yet"),
        QStringLiteral("are not part of"), QStringLiteral("coming soon"),
    };
    for (const QString& file : Pages()) {
        const QString page =
            QString::fromUtf8(ReadAll(HelpDir + QLatin1Char('/') + file)).simplified().toLower();
        for (const QString& phrase : outdated)
            EXPECT_FALSE(page.contains(phrase))
                << file.toStdString() << ": " << phrase.toStdString();
    }
    // The interrupt instructions are an option now, not outside the program.
    const QString contents =
        QString::fromUtf8(ReadAll(HelpDir + QStringLiteral("/index.html"))).simplified();
    EXPECT_TRUE(contents.contains(QStringLiteral("Full 8085 Instruction Set")));
}

} // namespace

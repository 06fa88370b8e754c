// SPDX-License-Identifier: GPL-3.0-or-later
// The manual's table of instruction groups against the mnemonic list the
// Code Assistant and the highlighter are built from: a mnemonic added to
// the opcode description, or moved to another group, shows up here.

#include "assembler/InstructionTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(InstructionGroupsPage, ListsEachGroupAsTheCodeAssistantShowsIt) {
    QFile page(QStringLiteral(PELMORA_HELP_DIR "/assembler.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());

    const QStringList groups = {QStringLiteral("Data transfer"), QStringLiteral("Arithmetic"),
                                QStringLiteral("Logical"), QStringLiteral("Branch control"),
                                QStringLiteral("Machine control")};
    const QStringList lines =
        QString::fromLatin1(pelmora::MnemonicGroupList.data(),
                            static_cast<qsizetype>(pelmora::MnemonicGroupList.size()))
            .split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), groups.size());
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QRegularExpression row(QStringLiteral("<tr><td>%1</td><td>([A-Z ]+)</td></tr>")
                                         .arg(QRegularExpression::escape(groups[g])));
        const QRegularExpressionMatch match = row.match(html);
        ASSERT_TRUE(match.hasMatch()) << groups[g].toStdString();
        EXPECT_EQ(match.captured(1).toStdString(), lines[g].trimmed().toStdString());
    }
}

} // namespace

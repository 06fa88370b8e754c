// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ElidedLabel.h"

#include <QHBoxLayout>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(ElidedLabel, ALongTextEndsInAnEllipsisAndIsWholeInTheTooltip) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* label = new ElidedLabel(&window);
    layout->addWidget(label);
    window.resize(200, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QString longText = QStringLiteral("CY=1: the result did not fit in 8 bits, ") +
                             QStringLiteral("so the carry out of bit 7 is set; ").repeated(3);
    label->SetText(longText);
    EXPECT_EQ(label->text(), longText);
    EXPECT_TRUE(label->ShownText().endsWith(QStringLiteral("…")))
        << label->ShownText().toStdString();
    EXPECT_EQ(label->toolTip(), longText);
    EXPECT_EQ(label->accessibleDescription(), longText);
    EXPECT_EQ(window.width(), 200); // the text gave way, not the window

    // A text that fits is shown whole and needs neither.
    label->SetText(QStringLiteral("Z=1"));
    EXPECT_EQ(label->ShownText(), QStringLiteral("Z=1"));
    EXPECT_TRUE(label->toolTip().isEmpty());
    EXPECT_TRUE(label->accessibleDescription().isEmpty());

    // Widening the window shows more, and the tooltip goes when all fits.
    label->SetText(longText);
    window.resize(2000, 40);
    QTest::qWait(1);
    EXPECT_EQ(label->ShownText(), longText);
    EXPECT_TRUE(label->toolTip().isEmpty());
}

} // namespace
} // namespace pelmora

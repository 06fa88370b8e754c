// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenuBar>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace pelmora::testing {

// A tool window stands clear of its main window's menu bar and on the main
// window's screen.
inline void ExpectBesideTheMenus(const QWidget& tool, const QWidget& main) {
    const auto* menus = main.findChild<QMenuBar*>();
    ASSERT_NE(menus, nullptr);
    const QRect bar(menus->mapToGlobal(QPoint(0, 0)), menus->size());
    EXPECT_FALSE(tool.frameGeometry().intersects(bar));
    EXPECT_TRUE(main.screen()->availableGeometry().contains(tool.frameGeometry()));
    EXPECT_EQ(tool.screen(), main.screen());
}

} // namespace pelmora::testing

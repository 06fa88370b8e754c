// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/AppIcon.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace pelmora {
namespace {

// Checks that the program's icon offers eight square sizes from 16 to 256 pixels, and that
// installing the desktop identity sets the application-wide icon and desktop file name.
TEST(AppIcon, CarriesEveryShippedSize) {
    const QIcon icon = PelmoraIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    EXPECT_FALSE(icon.pixmap(48).isNull());
}

TEST(AppIcon, InstallingItGivesEveryWindowTheIconAndTheDesktopName) {
    InstallDesktopIdentity();

    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("pelmora"));
    // This window sets no icon of its own, so a non-null one comes from the application.
    QWidget window;
    EXPECT_FALSE(window.windowIcon().isNull());
}

} // namespace
} // namespace pelmora

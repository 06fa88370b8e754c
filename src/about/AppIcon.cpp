// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/AppIcon.h"

#include <QApplication>

// The resources live in a static library, so they are registered by hand.
static void InitIconResources() {
    Q_INIT_RESOURCE(pelmora_icons);
}

namespace pelmora {

QIcon PelmoraIcon() {
    InitIconResources();
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/pelmora/icons/pelmora-%1.png").arg(size), QSize(size, size));
    return icon;
}

void InstallDesktopIdentity() {
    QApplication::setWindowIcon(PelmoraIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("pelmora"));
}

} // namespace pelmora

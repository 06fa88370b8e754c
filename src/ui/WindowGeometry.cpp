// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowGeometry.h"

#include "ui/ProgramSettings.h"
#include "ui/core/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace pelmora {

namespace {

// Keeps a window's place in the settings between runs. Save writes the unmaximised rectangle and
// the maximised flag; Restore reads them back, has PlaceToRestore weigh them against the screens
// present now, and applies the result. The two share nothing but the key names in this group,
// which must therefore match.
const QString Group = QStringLiteral("Window/Geometry");

PixelBox ToBox(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

} // namespace

void WindowGeometry::Restore(QWidget& window) {
    QSettings settings = ProgramSettings();
    settings.beginGroup(Group);
    // The width key stands for the whole record: without it nothing has been saved, and the window
    // is left alone.
    if (!settings.contains(QStringLiteral("width")))
        return;
    const PixelBox saved{settings.value(QStringLiteral("left")).toInt(),
                         settings.value(QStringLiteral("top")).toInt(),
                         settings.value(QStringLiteral("width")).toInt(),
                         settings.value(QStringLiteral("height")).toInt()};
    const bool maximised = settings.value(QStringLiteral("maximised")).toBool();
    std::vector<PixelBox> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(ToBox(screen->availableGeometry()));
    // The larger of the two in each direction: a hint of 600 x 400 and a set minimum of 500 x 450
    // give 600 x 450.
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    const auto place = PlaceToRestore(saved, screens, {0, 0, least.width(), least.height()});
    if (!place)
        return;
    // The plain rectangle is set before the maximised state, so that leaving that state has this
    // size to return to.
    window.setGeometry(place->X, place->Y, place->Width, place->Height);
    if (maximised)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void WindowGeometry::Save(const QWidget& window) {
    const bool maximised = window.isMaximized();
    // A maximised window's own geometry is about the whole screen; saving that would lose the size
    // to go back to.
    const QRect normal = maximised ? window.normalGeometry() : window.geometry();
    QSettings settings = ProgramSettings();
    settings.beginGroup(Group);
    settings.setValue(QStringLiteral("left"), normal.x());
    settings.setValue(QStringLiteral("top"), normal.y());
    settings.setValue(QStringLiteral("width"), normal.width());
    settings.setValue(QStringLiteral("height"), normal.height());
    settings.setValue(QStringLiteral("maximised"), maximised);
}

} // namespace pelmora

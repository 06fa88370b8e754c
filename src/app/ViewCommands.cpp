// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ViewCommands.h"

#include "app/MainWindow.h"
#include "editor/EditorZoom.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Connects three menu actions straight to an EditorZoom object that does the zooming. Control
// comes back here only through StepChanged, after which the actions are matched to the new step.
ViewCommands::ViewCommands(MainWindow& window)
    : CommandGroup(&window), Zoomed(new EditorZoom(window.Editor(), this)) {
    ZoomIn = AddCommand("mnuZoomIn", QStringLiteral("Zoom &In"),
                        QKeySequence(Qt::CTRL | Qt::Key_Plus), Zoomed, &EditorZoom::ZoomIn);
    // Ctrl+= is the same key without Shift on most keyboards.
    ZoomIn->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ZoomOut = AddCommand("mnuZoomOut", QStringLiteral("Zoom &Out"),
                         QKeySequence(Qt::CTRL | Qt::Key_Minus), Zoomed, &EditorZoom::ZoomOut);
    ZoomReset = AddCommand("mnuZoomReset", QStringLiteral("&Normal Size"),
                           QKeySequence(Qt::CTRL | Qt::Key_0), Zoomed, &EditorZoom::ResetZoom);
    // Listening to the zoom object rather than to the actions also catches steps that come from
    // elsewhere, such as the mouse wheel.
    connect(Zoomed, &EditorZoom::StepChanged, this, &ViewCommands::UpdateEnabled);
    // No signal has arrived yet, and the zoom may already stand at an end of its range.
    UpdateEnabled();
}

void ViewCommands::PlaceInMenus(WindowMenus& menus) {
    QMenu* menu = menus.AddMenu("mnuView", QStringLiteral("&View"));
    menu->addActions({ZoomIn, ZoomOut, ZoomReset});
}

void ViewCommands::UpdateEnabled() {
    // Both tests are strict, so an action goes off exactly at its limit; Normal Size stays on at
    // each step.
    ZoomIn->setEnabled(Zoomed->Step() < MaxZoomStep);
    ZoomOut->setEnabled(Zoomed->Step() > MinZoomStep);
}

} // namespace pelmora

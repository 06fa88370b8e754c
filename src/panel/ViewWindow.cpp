// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/ViewWindow.h"

#include "ui/ToolWindow.h"

#include <QKeyEvent>

namespace pelmora {

ViewWindow::ViewWindow(const QString& objectName, const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Tool) {
    setObjectName(objectName);
    setWindowTitle(title);
    setAccessibleName(title);
    OpenBesideOwner(*this);
}

void ViewWindow::keyPressEvent(QKeyEvent* event) {
    // A tool window, not a dialog: Escape is its own to close it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ViewWindow::showEvent(QShowEvent* event) {
    // Hidden, the view was not refreshed: it catches up as it appears.
    Refresh();
    QWidget::showEvent(event);
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/StackWindow.h"

#include "panel/StackModel.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace pelmora {

// Puts a stack model into a read-only table that fills the window. The model is handed in and made
// a child of the window, which then deletes it. The constructor reads no words: showing the window
// calls Refresh, which updates the model.
StackWindow::StackWindow(StackModel* model, QWidget* parent)
    : ViewWindow(QStringLiteral("frmStack"), QStringLiteral("Stack"), parent), Words(model) {
    Words->setParent(this);
    grdStack = new QTableView(this);
    grdStack->setObjectName(QStringLiteral("grdStack"));
    grdStack->setAccessibleName(QStringLiteral("Stack"));
    grdStack->setAccessibleDescription(
        QStringLiteral("The words from SP upwards and what put each there"));
    grdStack->setModel(Words);
    grdStack->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    grdStack->setSelectionMode(QAbstractItemView::SingleSelection);
    grdStack->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of walking through its cells.
    grdStack->setTabKeyNavigation(false);
    grdStack->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdStack);
    resize(480, 420);
}

void StackWindow::Refresh() {
    Words->Refresh();
    // Without a current cell the keyboard has no starting point, so the first refresh that yields
    // rows picks SP's address. Later refreshes find a current cell and leave the user's place
    // alone.
    if (!grdStack->currentIndex().isValid() && Words->rowCount() > 0) {
        grdStack->setCurrentIndex(Words->index(0, 0));
        // The address and the value are four digits in a fixed font: sized once.
        grdStack->resizeColumnToContents(0);
        grdStack->resizeColumnToContents(1);
    }
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/WatchWindow.h"

#include "panel/WatchModel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace pelmora {

// Builds the watch view and wires its controls, leaving the watches themselves to the model. Typed
// text and removals go out as the AddAsked and RemoveAsked signals; nothing is added or removed
// here, so a listener must act on them and then call Refresh to bring the table and the Remove
// button up to date, or ShowError to give a message. The window becomes the model's parent, so the
// model is destroyed with it and must not be deleted elsewhere.
WatchWindow::WatchWindow(WatchModel* model, QWidget* parent)
    : ViewWindow(QStringLiteral("frmWatch"), QStringLiteral("Watch"), parent), Rows(model) {
    Rows->setParent(this);
    auto* prompt = new QLabel(QStringLiteral("&Add:"), this);
    txtWatch = new QLineEdit(this);
    txtWatch->setObjectName(QStringLiteral("txtWatch"));
    txtWatch->setAccessibleName(QStringLiteral("New watch"));
    txtWatch->setAccessibleDescription(QStringLiteral(
        "An address, a range, a label or a register, or a condition such as [9000h] = 05"));
    txtWatch->setPlaceholderText(QStringLiteral("9000h, COUNT+1, 9000h..900Fh, [9000h] = 05"));
    // A label takes no focus, so its mnemonic, Alt+A, needs the buddy to land in the text box.
    prompt->setBuddy(txtWatch);
    cmdAddWatch = new QPushButton(QStringLiteral("Add"), this);
    cmdAddWatch->setObjectName(QStringLiteral("cmdAddWatch"));
    cmdAddWatch->setAccessibleName(QStringLiteral("Add watch"));
    cmdRemoveWatch = new QPushButton(QStringLiteral("&Remove"), this);
    cmdRemoveWatch->setObjectName(QStringLiteral("cmdRemoveWatch"));
    cmdRemoveWatch->setAccessibleName(QStringLiteral("Remove watch"));
    lblWatchError = new QLabel(this);
    lblWatchError->setObjectName(QStringLiteral("lblWatchError"));
    lblWatchError->setAccessibleName(QStringLiteral("Watch message"));
    grdWatch = new QTableView(this);
    grdWatch->setObjectName(QStringLiteral("grdWatch"));
    grdWatch->setAccessibleName(QStringLiteral("Watches"));
    grdWatch->setModel(Rows);
    grdWatch->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    grdWatch->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdWatch->setSelectionMode(QAbstractItemView::SingleSelection);
    grdWatch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of stepping through every cell.
    grdWatch->setTabKeyNavigation(false);
    grdWatch->horizontalHeader()->setStretchLastSection(true);

    auto* entry = new QHBoxLayout;
    entry->addWidget(prompt);
    entry->addWidget(txtWatch, 1);
    entry->addWidget(cmdAddWatch);
    entry->addWidget(cmdRemoveWatch);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addWidget(lblWatchError);
    layout->addWidget(grdWatch, 1);
    resize(620, 360);

    // Enter clicks the button, so both ways of adding pass through the one handler below.
    connect(txtWatch, &QLineEdit::returnPressed, cmdAddWatch, &QPushButton::click);
    connect(cmdAddWatch, &QPushButton::clicked, this,
            [this] { Q_EMIT AddAsked(txtWatch->text()); });
    // Remove is enabled whenever there are rows, even with none current, so the row is tested
    // before it is sent.
    connect(cmdRemoveWatch, &QPushButton::clicked, this, [this] {
        if (SelectedRow() >= 0)
            Q_EMIT RemoveAsked(SelectedRow());
    });
}

void WatchWindow::Refresh() {
    Rows->Refresh();
    cmdRemoveWatch->setEnabled(Rows->rowCount() > 0);
    // Sized as watches come and go, not at every step.
    if (Rows->rowCount() != SizedRows) {
        // SizedRows starts at -1, which no row count equals, so the first Refresh sizes the
        // columns even for an empty table.
        SizedRows = Rows->rowCount();
        grdWatch->resizeColumnsToContents();
    }
}

void WatchWindow::ShowError(const QString& error) {
    lblWatchError->setText(error);
}

int WatchWindow::SelectedRow() const {
    const QModelIndex current = grdWatch->currentIndex();
    return current.isValid() ? current.row() : -1;
}

} // namespace pelmora

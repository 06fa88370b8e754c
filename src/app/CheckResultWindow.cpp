// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CheckResultWindow.h"

#include "ui/ToolWindow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pelmora {

// Shows the outcome of a check as a summary line above a table of cases, in a window that does not
// block its owner. SetResults fills the table, with row i holding the i-th row handed in. Load
// Inputs sends out the number of the current row and nothing else, so the receiver must keep its
// cases in that same order.
CheckResultWindow::CheckResultWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmCheck"));
    setWindowTitle(QStringLiteral("Check Program"));
    setAccessibleName(QStringLiteral("Check Program"));
    setModal(false);

    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    grdCases = new QTableWidget(0, 3, this);
    grdCases->setObjectName(QStringLiteral("grdCases"));
    grdCases->setAccessibleName(QStringLiteral("Cases"));
    grdCases->setHorizontalHeaderLabels(
        {QStringLiteral("Case"), QStringLiteral("Result"), QStringLiteral("First difference")});
    grdCases->horizontalHeader()->setStretchLastSection(true);
    grdCases->verticalHeader()->hide();
    grdCases->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCases->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCases->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* buttons = new QDialogButtonBox(this);
    cmdLoadInputs =
        buttons->addButton(QStringLiteral("&Load Inputs"), QDialogButtonBox::ActionRole);
    cmdLoadInputs->setObjectName(QStringLiteral("cmdLoadInputs"));
    cmdLoadInputs->setAccessibleDescription(
        QStringLiteral("Puts the chosen case's inputs into the machine, the program at its start"));
    cmdClose = buttons->addButton(QDialogButtonBox::Close);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdLoadInputs, &QPushButton::clicked, this, [this] {
        // currentRow is -1 when the table has no current cell, and no request goes out then.
        if (grdCases->currentRow() >= 0)
            Q_EMIT LoadInputsRequested(grdCases->currentRow());
    });
    // reject hides the dialog without deleting it, so it can be shown again with new results.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdCases, &QTableWidget::itemSelectionChanged, this,
            [this] { cmdLoadInputs->setEnabled(grdCases->currentRow() >= 0); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(grdCases);
    layout->addWidget(buttons);
    resize(640, 320);
    OpenBesideOwner(*this);
}

// Can be called again on the same window: setRowCount drops the rows beyond the new count, and
// setItem deletes each item it replaces and takes ownership of the new one.
void CheckResultWindow::SetResults(const QString& summary, const QList<Row>& rows) {
    lblSummary->setText(summary);
    grdCases->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        int column = 0;
        for (const QString& text : {row.Title, row.Result, row.Difference}) {
            grdCases->setItem(i, column++, new QTableWidgetItem(text));
        }
    }
    // Only the first two columns are fitted to their text; the last one stretches over the width
    // that is left.
    grdCases->resizeColumnToContents(0);
    grdCases->resizeColumnToContents(1);
    if (!rows.isEmpty())
        grdCases->selectRow(0);
    // Set directly rather than left to itemSelectionChanged, which stays silent when the selection
    // does not change, as with an empty result in a table that had no selection.
    cmdLoadInputs->setEnabled(!rows.isEmpty());
}

} // namespace pelmora

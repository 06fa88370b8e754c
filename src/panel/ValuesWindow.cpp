// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/ValuesWindow.h"

#include "panel/ValuesModel.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace pelmora {

// Builds a table over its own values model, which reads and writes the given machine; the machine
// must outlive the window. The window owns both model and table as their parent. Refresh only
// passes the call on to the model, which makes the view read its cells again.
ValuesWindow::ValuesWindow(MachineState& machine, QWidget* parent)
    : ViewWindow(QStringLiteral("frmValues"), QStringLiteral("Values"), parent) {
    Values = new ValuesModel(machine, this);
    grdValues = new QTableView(this);
    grdValues->setObjectName(QStringLiteral("grdValues"));
    grdValues->setAccessibleName(QStringLiteral("Values"));
    grdValues->setAccessibleDescription(
        QStringLiteral("Registers in every base; type a value into a cell to store it"));
    grdValues->setModel(Values);
    grdValues->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    grdValues->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a selected cell starts an edit at once, as do a double click and the platform's
    // edit key; the model's flags still decide which cells accept it.
    grdValues->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    grdValues->setTabKeyNavigation(false);
    // Both headers follow their contents, so columns widen when a refresh brings longer text.
    grdValues->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdValues->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to come after setModel, which gives the table the selection that holds the current cell.
    grdValues->setCurrentIndex(Values->index(0, 0));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdValues);
    resize(560, 420);
}

void ValuesWindow::Refresh() {
    Values->Refresh();
}

} // namespace pelmora

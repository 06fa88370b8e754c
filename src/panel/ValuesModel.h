// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

namespace pelmora {

struct MachineState;

// The Values view's cells, read straight from the machine (ValueRows.h):
// a row per register, pair and the flag byte, a column per form. A value
// typed into a cell is stored in the machine when the cell is left.
class ValuesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ValuesModel(MachineState& machine, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Every cell may show a new value.
    void Refresh();

Q_SIGNALS:
    // A value typed in reached the machine: the rest of the window shows it.
    void MachineEdited();

private:
    MachineState& Machine;
};

} // namespace pelmora

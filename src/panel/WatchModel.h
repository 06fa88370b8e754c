// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>

namespace pelmora {

class StopChanges;
class WatchList;
struct MachineState;

// The Watch view's rows, one per watch (WatchList.h): what was typed, the
// value in hexadecimal, decimal and ASCII, whether a condition holds, and
// "changed" when the last stop changed what it watches.
class WatchModel : public QAbstractTableModel {
    Q_OBJECT
public:
    WatchModel(const MachineState& machine, const WatchList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void SetChanges(const StopChanges* changes) { Changes = changes; }
    // The list or the machine changed.
    void Refresh();

private:
    QString Cell(int row, int column) const;

    const MachineState& Machine;
    const WatchList& List;
    const StopChanges* Changes = nullptr;
    int Rows = 0;
};

} // namespace pelmora

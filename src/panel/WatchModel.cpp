// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/WatchModel.h"

#include "panel/core/WatchList.h"

#include <QFont>
#include <array>

namespace pelmora {

namespace {

// Shows a watch list owned elsewhere, one row per entry, working out the values from the machine
// each time a cell is asked for. Only the row count is kept here, and it changes in Refresh alone,
// so the view and the model agree on it even when the list has already grown or shrunk. After
// changing the list, the machine or the set of changes, the caller must call Refresh for the view
// to show it.
enum Column { WatchColumn, HexColumn, DecimalColumn, AsciiColumn, ConditionColumn, ChangedColumn };
// Indexed by Column, so both must keep the same order; the size also sets the column count.
constexpr std::array<const char*, 6> Titles = {"Watch", "Hexadecimal", "Decimal",
                                               "ASCII", "Condition",   "Changed"};

} // namespace

WatchModel::WatchModel(const MachineState& machine, const WatchList& list, QObject* parent)
    : QAbstractTableModel(parent), Machine(machine), List(list) {}

int WatchModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Rows;
}

int WatchModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Titles.size());
}

// The row must be a valid entry, which data checks first. The typed text and the change mark are
// answered before Show, as they don't need the value worked out.
QString WatchModel::Cell(int row, int column) const {
    const WatchList::Entry& e = List.Entries()[static_cast<std::size_t>(row)];
    if (column == WatchColumn)
        return QString::fromStdString(e.Text);
    // Without a set of changes, no watch counts as changed.
    if (column == ChangedColumn)
        return Changes != nullptr && WatchList::Changed(*Changes, e) ? QStringLiteral("changed")
                                                                     : QString();
    const WatchList::Shown s = WatchList::Show(Machine, e);
    switch (column) {
    case HexColumn:
        return QString::fromStdString(s.Hex);
    case DecimalColumn:
        return QString::fromStdString(s.Decimal);
    case AsciiColumn:
        return QString::fromStdString(s.Ascii);
    default:
        return QString::fromStdString(s.Condition);
    }
}

QVariant WatchModel::data(const QModelIndex& index, int role) const {
    // Both limits matter between a change to the list and the next Refresh. With 3 rows shown and
    // one entry just removed, row 2 passes the first test but has no entry, and the second keeps
    // it from reading past the end.
    if (!index.isValid() || index.row() >= rowCount() ||
        static_cast<std::size_t>(index.row()) >= List.Entries().size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Cell(index.row(), index.column());
    case Qt::AccessibleTextRole: {
        // "COUNT+1, hexadecimal: 41"
        const QString value = Cell(index.row(), index.column());
        if (index.column() == WatchColumn)
            return value;
        // A cell read alone gives its watch, its column and its value; an empty one, such as an
        // unchanged watch's last column, says "none".
        return Cell(index.row(), WatchColumn) + QStringLiteral(", ") +
               QString::fromLatin1(Titles[static_cast<std::size_t>(index.column())]).toLower() +
               QStringLiteral(": ") + (value.isEmpty() ? QStringLiteral("none") : value);
    }
    case Qt::FontRole:
        // A changed watch stands out in any palette.
        if (Changes != nullptr &&
            WatchList::Changed(*Changes, List.Entries()[static_cast<std::size_t>(index.row())])) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant WatchModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if ((role != Qt::DisplayRole && role != Qt::AccessibleTextRole) ||
        orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    return QString::fromLatin1(Titles[static_cast<std::size_t>(section)]);
}

void WatchModel::Refresh() {
    const int now = static_cast<int>(List.Entries().size());
    // A different count resets the whole model, as which entries came or went isn't known here.
    // The view loses its current cell and selection with it.
    if (now != Rows) {
        beginResetModel();
        Rows = now;
        endResetModel();
        return;
    }
    // The same count can still hide replaced entries, so all cells are announced. An empty list
    // has no last row to name.
    if (Rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(Rows - 1, columnCount() - 1));
}

} // namespace pelmora

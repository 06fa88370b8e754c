// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/ValuesModel.h"

#include "panel/core/ValueRows.h"
#include "processor/MachineState.h"

namespace pelmora {

namespace {

// Presents the machine's values as an editable table without keeping a copy: each cell is
// formatted from the machine when the view asks for it. Row and column numbers are turned into the
// enums that the formatting, parsing and writing functions take. An edit passes through setData,
// which checks, parses and writes it, then has the view read all cells again and signals the rest
// of the program.
QString ToQt(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Table rows follow the order of ValueRow, so the number converts directly; callers check the
// index first.
ValueRow RowOf(const QModelIndex& index) {
    return static_cast<ValueRow>(index.row());
}

// Table column 0 is therefore ValueColumn 1, and columnCount is one less than ValueColumnCount.
ValueColumn ColumnOf(int section) {
    // The name stands in the vertical header, not in a column.
    return static_cast<ValueColumn>(section + 1);
}

} // namespace

ValuesModel::ValuesModel(MachineState& machine, QObject* parent)
    : QAbstractTableModel(parent), Machine(machine) {}

int ValuesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ValueRowCount);
}

int ValuesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ValueColumnCount) - 1;
}

QVariant ValuesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const ValueRow row = RowOf(index);
    const ValueColumn column = ColumnOf(index.column());
    switch (role) {
    case Qt::DisplayRole:
    // The editor opens on the same text that the cell shows.
    case Qt::EditRole:
        return ToQt(ValueCell(Machine, row, column));
    case Qt::AccessibleTextRole: {
        // "A hexadecimal 3C": a cell read alone says what it is.
        const std::string value = ValueCell(Machine, row, column);
        QString text = ToQt(ValueRowName(row)) + QLatin1Char(' ') +
                       ToQt(ValueColumnTitle(column)).toLower() + QLatin1Char(' ');
        // An empty cell would otherwise be read out as a name with nothing after it.
        text += value.empty() ? QStringLiteral("not printable") : ToQt(value);
        return text;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ValuesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= static_cast<int>(ValueRowCount))
            return {};
        return ToQt(ValueRowName(static_cast<ValueRow>(section)));
    }
    if (section < 0 || section >= columnCount())
        return {};
    return ToQt(ValueColumnTitle(ColumnOf(section)));
}

Qt::ItemFlags ValuesModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without this flag the view opens no editor on the cell.
    if (ValueCellEditable(RowOf(index), ColumnOf(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ValuesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const ValueRow row = RowOf(index);
    const ValueColumn column = ColumnOf(index.column());
    // Asked again here because setData can be called without going through flags.
    if (!ValueCellEditable(row, column))
        return false;
    // The column decides how the text is read and the row how many bits it may fill. Text that
    // doesn't parse leaves the machine as it was, and nothing is signalled.
    const auto parsed = ParseValueCell(value.toString().toStdString(), column, ValueRowBits(row));
    if (!parsed)
        return false;
    WriteValue(Machine, row, *parsed);
    // A pair changes its registers' rows too, a register its pair's.
    Refresh();
    // Sent after the write and the refresh, so that a directly connected listener finds the new
    // value in the machine.
    Q_EMIT MachineEdited();
    return true;
}

// The number of rows and columns is fixed, so announcing changed data is enough and the selection
// and any scroll position stay.
void ValuesModel::Refresh() {
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                       {Qt::DisplayRole, Qt::AccessibleTextRole});
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/MemoryGridModel.h"

#include "base/ValueForms.h"
#include "control/StopChanges.h"
#include "panel/core/PanelFormat.h"
#include "processor/MachineState.h"
#include "ui/Theme.h"

#include <QBrush>
#include <QColor>
#include <array>

namespace pelmora {

namespace {

// The 256 two-digit texts, built once: a repaint asks for many of them.
const std::array<QString, 256>& ByteTexts() {
    // The static is filled on the first call and lives until the program ends, so the returned
    // reference stays valid. An index taken from a byte cannot leave the 256 entries.
    static const std::array<QString, 256> Texts = [] {
        std::array<QString, 256> all;
        for (int v = 0; v < 256; ++v)
            all[v] = QString::fromStdString(FormatHexByte(static_cast<std::uint8_t>(v)));
        return all;
    }();
    return Texts;
}

} // namespace

// The machine and the column list are held by reference and must outlive the model. Columns are to
// be changed through AddColumn, RemoveColumn or ReplaceColumns, because a change made directly to
// the list would not be announced to the views.
MemoryGridModel::MemoryGridModel(MachineState& machine, ColumnList& columns, QObject* parent)
    : QAbstractTableModel(parent), Machine(machine), ColumnsRef(columns) {
    AddressFont.setBold(true);
    SetScheme(CurrentScheme());
}

void MemoryGridModel::SetScheme(const ColourScheme& scheme) {
    AddressBackground = QBrush(ToQColor(scheme.AddressBackground));
    DataBackground = QBrush(ToQColor(scheme.DataBackground));
    Text = QBrush(ToQColor(scheme.GridText));
    ChangedText = QBrush(ToQColor(scheme.Changed));
    // Without columns there is no valid corner index to report.
    if (columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(GridRows - 1, columnCount() - 1),
                           {Qt::BackgroundRole, Qt::ForegroundRole});
}

int MemoryGridModel::rowCount(const QModelIndex& parent) const {
    // A table has no children: a valid parent is a cell, and a cell has no rows or columns below
    // it.
    return parent.isValid() ? 0 : GridRows;
}

int MemoryGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : GridColumnCount(ColumnsRef);
}

CellByte MemoryGridModel::Target(const QModelIndex& index) const {
    return CellTarget(ColumnsRef, index.row(), index.column());
}

QVariant MemoryGridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int col = index.column();
    const bool address = IsAddressColumn(col);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const CellByte cell = Target(index);
        // A data cell reads the machine at each request, so nothing is cached here and a repaint
        // shows the current byte.
        if (!address)
            return ByteTexts()[ReadCellByte(Machine, cell)];
        if (cell.Port)
            return ByteTexts()[cell.Index & 0xFF];
        // Index 8050h gives 80 and 50, joined as 8050; a port address has only the low byte.
        return ByteTexts()[(cell.Index >> 8) & 0xFF] + ByteTexts()[cell.Index & 0xFF];
    }
    case Qt::AccessibleTextRole:
        return QString::fromStdString(
            GridCellAccessibleText(Machine, ColumnsRef, index.row(), col));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
    case Qt::FontRole:
        // An empty value leaves data cells in the view's own font.
        return address ? QVariant(AddressFont) : QVariant();
    case Qt::BackgroundRole:
        return address ? AddressBackground : DataBackground;
    case Qt::ForegroundRole:
        // Only the data cell is marked; its address keeps the normal colour.
        return !address && CellChanged(Target(index)) ? ChangedText : Text;
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        if (address)
            return {};
        // The byte in every base, and for memory the word it starts; the
        // change mark comes first for a screen reader, as on the panel.
        const CellByte cell = Target(index);
        const std::uint8_t byte = ReadCellByte(Machine, cell);
        // The mask wraps the second byte of the word, so at FFFFh it is read from 0000h and never
        // past the end of memory.
        const std::string forms =
            cell.Port ? DescribeByte(byte)
                      : DescribeByteAndWord(byte, Machine.Memory[(cell.Index + 1) & 0xFFFF]);
        // The tooltip goes without the prefix, as the colour already shows the change on screen.
        const bool changed = role == Qt::AccessibleDescriptionRole && CellChanged(cell);
        return QString::fromStdString((changed ? "changed, " : "") + forms);
    }
    default:
        return {};
    }
}

// Without a set of changes to compare with, no cell counts as changed.
bool MemoryGridModel::CellChanged(const CellByte& cell) const {
    if (!Changes)
        return false;
    return cell.Port ? Changes->PortChanged(static_cast<std::uint8_t>(cell.Index & 0xFF))
                     : Changes->MemoryChanged(static_cast<std::uint16_t>(cell.Index & 0xFFFF));
}

QVariant MemoryGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < columnCount()) {
        if (role == Qt::DisplayRole)
            return QString::fromStdString(GridHeader(ColumnsRef, section));
        if (role == Qt::AccessibleTextRole)
            return QString::fromStdString(GridHeaderAccessibleText(ColumnsRef, section));
    }
    // The rows are numbered for a screen reader only; the view hides them.
    if (orientation == Qt::Vertical && role == Qt::AccessibleTextRole && section >= 0 &&
        section < GridRows)
        return QStringLiteral("Row %1").arg(section + 1);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags MemoryGridModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // This flag is also what setData checks, so a cell refused here cannot be written through the
    // model either.
    if (IsEditableCell(ColumnsRef, index.row(), index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool MemoryGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // An invalid index is refused here too, because flags gives it no flags at all.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    std::optional<std::uint8_t> byte;
    if (value.typeId() == QMetaType::QString) {
        byte = ReadByteText(value.toString().toStdString());
    } else {
        bool ok = false;
        const int number = value.toInt(&ok);
        // A number outside 0 to 255 is refused, not cut down: 256 leaves byte empty instead of
        // writing 00.
        if (ok && number >= 0 && number <= 255)
            byte = static_cast<std::uint8_t>(number);
    }
    if (!byte)
        return false;
    // The write comes before the signal, since views answer dataChanged by reading the cell again.
    WriteCellByte(Machine, Target(index), *byte);
    Q_EMIT dataChanged(index, index,
                       {Qt::DisplayRole, Qt::EditRole, Qt::AccessibleTextRole, Qt::ToolTipRole,
                        Qt::AccessibleDescriptionRole});
    return true;
}

void MemoryGridModel::Refresh() {
    // The foreground is in the list because change marks may come or go while the bytes stay the
    // same; backgrounds depend only on the scheme, so SetScheme reports those.
    Q_EMIT dataChanged(index(0, 0), index(GridRows - 1, columnCount() - 1),
                       {Qt::DisplayRole, Qt::EditRole, Qt::AccessibleTextRole, Qt::ForegroundRole,
                        Qt::AccessibleDescriptionRole, Qt::ToolTipRole});
}

ColumnList::AddResult MemoryGridModel::AddColumn(const QString& answer) {
    // The answer is tried on a copy: Qt wants beginInsertColumns before the column count changes,
    // but whether the answer is accepted is known only after Add. A refused answer leaves the real
    // list untouched.
    ColumnList changed = ColumnsRef;
    const auto result = changed.Add(answer.toStdString());
    if (result != ColumnList::AddResult::Added)
        return result;
    // The new pair goes in just before the port pair.
    const int first = 2 * ColumnsRef.ColCount;
    // With two memory pairs in columns 0 to 3, the new pair takes 4 and 5, and the ports move from
    // there to 6 and 7.
    beginInsertColumns({}, first, first + 1);
    ColumnsRef = std::move(changed);
    endInsertColumns();
    return result;
}

bool MemoryGridModel::RemoveColumn(const QString& answer) {
    const int k = ColumnsRef.Find(answer.toStdString());
    if (k < 0)
        return false;
    // Pair k covers an address and a data column: k = 1 removes columns 2 and 3. The list may
    // change only between the begin and end calls.
    beginRemoveColumns({}, 2 * k, 2 * k + 1);
    ColumnsRef.RemoveAt(k);
    endRemoveColumns();
    return true;
}

void MemoryGridModel::ReplaceColumns(const ColumnList& columns) {
    // A reset makes views drop their selection and indexes, which suits a list that may differ in
    // every column.
    beginResetModel();
    ColumnsRef = columns;
    endResetModel();
}

void MemoryGridModel::SetFont(const QFont& font) {
    // Only address cells take their font from the model, so the view has to be given the same font
    // for its data cells. No signal is emitted here.
    AddressFont = font;
    AddressFont.setBold(true);
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/StackModel.h"

#include "base/Hex.h"

#include <QFont>
#include <algorithm>

namespace pelmora {

namespace {

// Shows the words from SP upwards as table rows, from a copy that changes only in Refresh. Refresh
// asks the read callback for as many words as are wanted and fit below the top of memory, then
// tells the view which rows came, went or may differ. When the view nears its end it goes through
// canFetchMore and fetchMore, which raise the wanted count and refresh again. Cells come from the
// copy, so a moved SP or a changed word shows only after the next Refresh.
constexpr int AddressColumn = 0, ValueColumn = 1, NoteColumn = 2;

QString HexWord(std::uint16_t value) {
    return QString::fromStdString(FormatHexLong(value));
}

} // namespace

StackModel::StackModel(std::function<std::vector<StackWord>(int)> read,
                       std::function<std::uint16_t()> sp, QObject* parent)
    : QAbstractTableModel(parent), Read(std::move(read)), Sp(std::move(sp)) {}

int StackModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Words.size());
}

int StackModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant StackModel::data(const QModelIndex& index, int role) const {
    // Rows are checked against the copy last read, not against what SP would allow now.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const StackWord& w = Words[static_cast<std::size_t>(index.row())];
    const QString note = QString::fromStdString(w.Note);
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == AddressColumn)
            return HexWord(w.Address);
        if (index.column() == ValueColumn)
            return HexWord(w.Value);
        return note;
    case Qt::AccessibleTextRole: {
        // A cell read alone names its word: "SP+2, 9102h: value 8004h".
        const QString word = headerData(index.row(), Qt::Vertical).toString() +
                             QStringLiteral(", ") + HexWord(w.Address) + QStringLiteral("h");
        if (index.column() == AddressColumn)
            return word;
        if (index.column() == ValueColumn)
            return word + QStringLiteral(": value ") + HexWord(w.Value) + QStringLiteral("h");
        return word + QStringLiteral(": ") + (note.isEmpty() ? QStringLiteral("not known") : note);
    }
    case Qt::FontRole:
        // Row 0 is the word at SP itself, the top of the stack.
        if (index.row() == 0) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant StackModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (orientation == Qt::Horizontal) {
        switch (section) {
        case AddressColumn:
            return QStringLiteral("Address");
        case ValueColumn:
            return QStringLiteral("Value");
        case NoteColumn:
            return QStringLiteral("Put there by");
        default:
            return {};
        }
    }
    // A word is two bytes, so row 3 is headed SP+6.
    return section == 0 ? QStringLiteral("SP") : QStringLiteral("SP+%1").arg(2 * section);
}

// The subtraction is done in int, so SP = 0 gives 8000h words without overflow. FFF0h gives 10h /
// 2 = 8; FFFFh gives 0, raised to 1 so that SP keeps a row.
int StackModel::WordsBelowTop() const {
    // No word wraps past FFFFh: the last starts at FFFEh (or FFFFh).
    return std::max(1, (0x10000 - Sp()) / 2);
}

bool StackModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && Wanted < WordsBelowTop();
}

void StackModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    // May pass the limit, as Refresh cuts it: with SP at FFD8h, 20 words fit, so 32 wanted shows
    // 20 and fetching stops. The count is never lowered, so more rows return when SP moves down.
    Wanted += FirstCount;
    Refresh();
}

void StackModel::Refresh() {
    const int count = std::min(Wanted, WordsBelowTop());
    std::vector<StackWord> words = Read(count);
    const int had = rowCount();
    // The rows follow what was really read, not the count asked for.
    const int now = static_cast<int>(words.size());
    // Rows come and go at the end, so that the view keeps its place.
    if (now > had) {
        // Qt needs the begin call while rowCount still gives the old number, so the copy is
        // replaced between begin and end.
        beginInsertRows({}, had, now - 1);
        Words = std::move(words);
        endInsertRows();
    } else if (now < had) {
        // With 16 rows shown and SP now at FFF0h, 8 words are read: rows 8 to 15 go and rows 0 to
        // 7 are announced as changed below.
        beginRemoveRows({}, now, had - 1);
        Words = std::move(words);
        endRemoveRows();
    } else {
        Words = std::move(words);
    }
    // Only rows present both before and after need this; inserted rows are read by the view
    // anyway. With none in common there is no valid index to send.
    const int changed = std::min(had, now);
    if (changed > 0)
        Q_EMIT dataChanged(index(0, 0), index(changed - 1, columnCount() - 1));
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panel/core/ColumnList.h"
#include "panel/core/GridLayout.h"
#include "ui/core/ColourScheme.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QFont>

namespace pelmora {

struct MachineState;

// The memory grid's cells, read straight from the machine state: 256 data
// rows, an address and a data column for each memory column and a last pair
// for the I/O ports. Nothing is copied, so a refresh is a single
// dataChanged and the view paints only what it shows.
class MemoryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    MemoryGridModel(MachineState& machine, ColumnList& columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Takes a byte (0 to 255) or its text (one or two hexadecimal digits, or
    // empty for 0) into the byte behind a data cell.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Every cell may show a new value.
    void Refresh();
    // The column list changes inside the model's own notifications.
    ColumnList::AddResult AddColumn(const QString& answer);
    bool RemoveColumn(const QString& answer);
    // A whole new column list, as read at start-up.
    void ReplaceColumns(const ColumnList& columns);

    CellByte Target(const QModelIndex& index) const;
    void SetFont(const QFont& font);
    // The cells' backgrounds and text colour.
    void SetScheme(const ColourScheme& scheme);

    const ColumnList& Columns() const { return ColumnsRef; }

private:
    MachineState& Machine;
    ColumnList& ColumnsRef;
    QFont AddressFont;
    QBrush AddressBackground;
    QBrush DataBackground;
    QBrush Text;
};

} // namespace pelmora

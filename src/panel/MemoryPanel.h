// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panel/MemoryGridModel.h"
#include "panel/core/ColumnList.h"
#include "ui/Frame.h"
#include "ui/core/ColourScheme.h"

#include <QPersistentModelIndex>

class QPushButton;
class QTableView;

namespace pelmora {

class AnnouncementThrottle;
class ByteEditor;
class Toolkit;
struct MachineState;

// The frame "Memory": the grid of memory columns and ports (grdRAM), its
// Clear / Add Column / Remove Column commands and the in-place byte editor.
class MemoryPanel : public Frame {
    Q_OBJECT
public:
    MemoryPanel(MachineState& machine, ColumnList& columns, Toolkit& toolkit, QWidget* parent);

    // Headers, widths and looks for the grid's current columns.
    void FormatGrid();
    // The cells', the byte editor's and the selection's colours.
    void ApplyScheme(const ColourScheme& scheme);
    // The frame's width at which no column is cut off.
    int WidthToShowAllColumns() const;
    // Shows the current Memory and Ports in every cell.
    void RefreshRAMDisplay();
    // The first column starts at address (as near as a column can), the
    // grid laid out and filled again; nothing without a column.
    void ShowFirstColumnAt(std::uint16_t address);
    // The grid and the byte editor, which RefreshRAMDisplay changes.
    void WatchControls(AnnouncementThrottle& throttle) const;

    void cmdClear_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();

    MemoryGridModel& Model() { return GridModel; }
    // The cell the in-place editor is bound to; invalid when none.
    QModelIndex EditedCell() const { return BoundCell; }
    // The start of the frame's tab chain: Clear.
    QWidget* FirstInTabChain() const;

Q_SIGNALS:
    // Memory was cleared: the program has to be assembled again.
    void MemoryCleared();
    // The columns were laid out again; the width they need may have changed.
    void GridFormatted();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void grdRAM_RowColChange(const QModelIndex& current);
    void grdRAM_LeaveCell(const QModelIndex& cell);
    void grdRAM_Scroll();
    void txtEdit_KeyUp(int key);
    void CurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    bool IsRowVisible(int row) const;
    // The grid's font: the frame's, or a little smaller where that is too
    // wide for the first start's columns.
    void FitFont();
    // The header style's room on each side of a label.
    int HeaderMargin() const;
    void HideEditor();

    QPushButton *cmdClear, *cmdAdd, *cmdRemove;
    QTableView* grdRAM = nullptr;
    ByteEditor* txtEdit = nullptr;
    MachineState& Machine;
    ColumnList& Columns;
    Toolkit& Tk;
    MemoryGridModel GridModel;
    bool Formatting = false;
    QPersistentModelIndex BoundCell;
    // The user changed the editor's text since it was opened over its cell.
    bool EditorTouched = false;
};

} // namespace pelmora

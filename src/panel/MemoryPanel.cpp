// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/MemoryPanel.h"

#include "base/Hex.h"
#include "panel/ByteEditor.h"
#include "panel/GridCellDelegate.h"
#include "panel/GridColumnWidths.h"
#include "panel/MemoryGridView.h"
#include "processor/MachineState.h"
#include "ui/AnnouncementThrottle.h"
#include "ui/Controls.h"
#include "ui/Theme.h"
#include "ui/Toolkit.h"

#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace pelmora {

namespace {

constexpr int BaseWidth = 305;
// The memory pairs that show at first start, beside the ports.
constexpr int FirstStartPairs = 3;
constexpr int RowHeight = 16;
constexpr int GridTop = 32;

const QString AddTitle = QStringLiteral("Add Column");

} // namespace

MemoryPanel::MemoryPanel(MachineState& machine, ColumnList& columns, Toolkit& toolkit,
                         QWidget* parent)
    : Frame(QStringLiteral("Memory"), parent), Machine(machine), Columns(columns), Tk(toolkit),
      GridModel(machine, columns) {
    setObjectName(QStringLiteral("frmRAM"));

    // The buttons are read by their captions.
    const auto button = [this](const char* name, const QString& caption, const QRect& where) {
        return MakeButton(this, QString::fromLatin1(name), caption, caption, where);
    };
    cmdClear = button("cmdClear", QStringLiteral("Clear"), {0, 16, 81, 17});
    cmdAdd = button("cmdAdd", QStringLiteral("Add Column"), {80, 16, 105, 17});
    cmdRemove = button("cmdRemove", QStringLiteral("Remove Column"), {184, 16, 121, 17});

    grdRAM = new MemoryGridView(this);
    grdRAM->setObjectName(QStringLiteral("grdRAM"));
    grdRAM->setAccessibleName(QStringLiteral("Memory grid"));
    grdRAM->setGeometry(0, GridTop, BaseWidth, 337);
    grdRAM->setModel(&GridModel);
    grdRAM->setItemDelegate(new GridCellDelegate(grdRAM));
    FitFont();
    grdRAM->verticalHeader()->hide();
    grdRAM->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdRAM->verticalHeader()->setDefaultSectionSize(RowHeight);
    grdRAM->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdRAM->horizontalHeader()->setHighlightSections(false);
    grdRAM->horizontalHeader()->setSectionsClickable(false);
    grdRAM->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grdRAM->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRAM->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdRAM->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRAM->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grdRAM->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    grdRAM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grdRAM->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grdRAM->setWordWrap(false);
    grdRAM->setCornerButtonEnabled(false);
    grdRAM->setTabKeyNavigation(false);

    txtEdit = new ByteEditor(grdRAM->viewport());
    txtEdit->hide();
    ApplyScheme(CurrentScheme());

    connect(cmdClear, &QPushButton::clicked, this, &MemoryPanel::cmdClear_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &MemoryPanel::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &MemoryPanel::cmdRemove_Click);
    connect(grdRAM->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MemoryPanel::CurrentChanged);
    connect(grdRAM->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &MemoryPanel::grdRAM_Scroll);
    connect(grdRAM->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &MemoryPanel::grdRAM_Scroll);
    // A click on the current cell brings back an editor that scrolling hid.
    connect(grdRAM, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index == grdRAM->currentIndex() && txtEdit->isHidden())
            grdRAM_RowColChange(index);
    });
    connect(txtEdit, &QLineEdit::textEdited, this, [this] { EditorTouched = true; });
    connect(txtEdit, &ByteEditor::KeyReleased, this, &MemoryPanel::txtEdit_KeyUp);
    // With the keys alone, the arrows then move through the grid's columns too.
    connect(txtEdit, &ByteEditor::Escaped, this, &MemoryPanel::HideEditor);

    setTabOrder(cmdClear, cmdAdd);
    setTabOrder(cmdAdd, cmdRemove);
    setTabOrder(cmdRemove, grdRAM);
}

void MemoryPanel::ApplyScheme(const ColourScheme& scheme) {
    GridModel.SetScheme(scheme);
    SetFixedColours(*txtEdit, scheme.DataBackground, scheme.GridText);
    SetSelectionColours(*grdRAM, scheme, false);
}

int MemoryPanel::WidthToShowAllColumns() const {
    int width = 2 * grdRAM->frameWidth() + grdRAM->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < GridModel.columnCount(); ++c)
        width += grdRAM->columnWidth(c);
    return width;
}

void MemoryPanel::resizeEvent(QResizeEvent* event) {
    Frame::resizeEvent(event);
    // The grid fills the frame below the buttons: more rows and columns show
    // as the frame grows.
    grdRAM->setGeometry(0, GridTop, width(), height() - GridTop);
}

void MemoryPanel::changeEvent(QEvent* event) {
    Frame::changeEvent(event);
    // Until the editor is made, the constructor is still laying the grid out.
    if (event->type() == QEvent::FontChange && txtEdit) {
        FitFont();
        FormatGrid();
    }
}

void MemoryPanel::FitFont() {
    // The first start's columns fit beside the scroll bar at the base size,
    // whatever the font's metrics.
    const int room =
        BaseWidth - 2 * grdRAM->frameWidth() - grdRAM->verticalScrollBar()->sizeHint().width();
    grdRAM->setFont(FitGridFont(font(), HeaderMargin(), room, FirstStartPairs));
    GridModel.SetFont(grdRAM->font());
}

int MemoryPanel::HeaderMargin() const {
    QHeaderView* header = grdRAM->horizontalHeader();
    return header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
}

QWidget* MemoryPanel::FirstInTabChain() const {
    return cmdClear;
}

void MemoryPanel::FormatGrid() {
    Formatting = true;
    HideEditor();
    // Colours, boldness and alignment are the model's; widths are the view's.
    const GridColumnWidths widths(grdRAM->font(), HeaderMargin());
    const int count = GridModel.columnCount();
    for (int c = 0; c < count; ++c)
        grdRAM->setColumnWidth(c, widths.Width(Columns, c));
    Formatting = false;
    Q_EMIT GridFormatted();
}

void MemoryPanel::ShowFirstColumnAt(std::uint16_t address) {
    if (Columns.ColCount < 1)
        return;
    Columns.ColStart[0] = FormatHexLong(std::min<std::int32_t>(address, HighestColumnStart));
    FormatGrid();
    RefreshRAMDisplay();
}

void MemoryPanel::RefreshRAMDisplay() {
    GridModel.Refresh();
    // An editor the user has not typed into shows the byte as it is now, so
    // leaving its cell never writes back a value a run has replaced.
    if (BoundCell.isValid() && !EditorTouched) {
        txtEdit->setText(GridModel.data(BoundCell).toString());
        txtEdit->selectAll();
    }
}

void MemoryPanel::WatchControls(AnnouncementThrottle& throttle) const {
    throttle.WatchTable(grdRAM);
    throttle.WatchText(txtEdit);
}

void MemoryPanel::cmdClear_Click() {
    Machine.Memory.fill(0);
    RefreshRAMDisplay();
    Q_EMIT MemoryCleared();
}

void MemoryPanel::cmdAdd_Click() {
    if (Columns.IsFull())
        return;
    const QString answer = Tk.InputBox(QStringLiteral("Enter starting address"), AddTitle, {});
    if (answer.isEmpty())
        return;
    // Column changes move the current cell; the cell events must not see that.
    Formatting = true;
    const auto result = GridModel.AddColumn(answer);
    Formatting = false;
    if (result == ColumnList::AddResult::OutOfRange) {
        Tk.MessageBox(QStringLiteral("The starting address must be between 0 and FEFF"),
                      MsgButtons::Ok, MsgIcon::Information, AddTitle);
        return;
    }
    if (result != ColumnList::AddResult::Added)
        return;
    FormatGrid();
    RefreshRAMDisplay();
}

void MemoryPanel::cmdRemove_Click() {
    if (Columns.ColCount == 0)
        return;
    const QString prompt = QStringLiteral("Enter a starting address. Your options are:\r\n") +
                           QString::fromStdString(Columns.Joined());
    const QString answer = Tk.InputBox(prompt, AddTitle, {});
    Formatting = true;
    const bool removed = GridModel.RemoveColumn(answer);
    Formatting = false;
    if (!removed)
        return;
    FormatGrid();
    RefreshRAMDisplay();
}

void MemoryPanel::CurrentChanged(const QModelIndex& current, const QModelIndex& previous) {
    grdRAM_LeaveCell(previous);
    grdRAM_RowColChange(current);
}

bool MemoryPanel::IsRowVisible(int row) const {
    if (row < 0 || row >= GridRows)
        return true;
    const int y = grdRAM->rowViewportPosition(row);
    return y >= 0 && y + grdRAM->rowHeight(row) <= grdRAM->viewport()->height();
}

void MemoryPanel::grdRAM_RowColChange(const QModelIndex& current) {
    if (Formatting || !current.isValid())
        return;
    if (!IsEditableCell(Columns, current.row(), current.column())) {
        HideEditor();
        return;
    }
    // Keep a neighbouring row in view above and below the editor.
    QScrollBar* bar = grdRAM->verticalScrollBar();
    if (!IsRowVisible(current.row() + 1))
        bar->setValue(bar->value() + 1);
    if (!IsRowVisible(current.row() - 1))
        bar->setValue(bar->value() - 1);

    txtEdit->setGeometry(grdRAM->visualRect(current));
    BoundCell = current;
    // A screen reader names the byte being edited: "Memory 8000", "Port 3F".
    const QString where = QString::fromStdString(
        GridCellAccessibleText(Machine, Columns, current.row(), current.column() - 1));
    txtEdit->setAccessibleName(
        IsPortColumn(Columns, current.column()) ? where : QStringLiteral("Memory ") + where);
    EditorTouched = false;
    txtEdit->setText(GridModel.data(current).toString());
    txtEdit->show();
    txtEdit->setFocus(Qt::OtherFocusReason);
    txtEdit->selectAll();
}

void MemoryPanel::grdRAM_LeaveCell(const QModelIndex& cell) {
    if (Formatting || !cell.isValid() || IsAddressColumn(cell.column()) || BoundCell != cell)
        return;
    // Text that is not a byte (pasted) stores nothing; the cell goes on
    // showing the byte as it is.
    if (EditorTouched) {
        if (const auto value = ReadByteText(txtEdit->text().toStdString()))
            GridModel.setData(cell, int(*value));
    }
    EditorTouched = false;
}

void MemoryPanel::grdRAM_Scroll() {
    if (Formatting)
        return;
    // Hiding the focused editor would pass the focus on along the tab chain,
    // to a command button; it stays in the grid instead.
    if (txtEdit->hasFocus())
        grdRAM->setFocus(Qt::OtherFocusReason);
    txtEdit->hide();
}

void MemoryPanel::txtEdit_KeyUp(int key) {
    if (!BoundCell.isValid())
        return;
    if (EditorTouched) {
        if (const auto value = ReadByteText(txtEdit->text().toStdString()))
            WriteCellByte(Machine, GridModel.Target(BoundCell), *value);
    }
    const QModelIndex current = grdRAM->currentIndex();
    if (!current.isValid())
        return;
    if (key == Qt::Key_Up && current.row() >= 1)
        grdRAM->setCurrentIndex(GridModel.index(current.row() - 1, current.column()));
    else if (key == Qt::Key_Down && current.row() < GridRows - 1)
        grdRAM->setCurrentIndex(GridModel.index(current.row() + 1, current.column()));
}

void MemoryPanel::HideEditor() {
    // Arrow keys go on moving through the grid rather than leaving it.
    if (txtEdit->hasFocus())
        grdRAM->setFocus(Qt::OtherFocusReason);
    txtEdit->hide();
    BoundCell = QPersistentModelIndex();
    EditorTouched = false;
}

} // namespace pelmora

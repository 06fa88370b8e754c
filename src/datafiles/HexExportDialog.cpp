// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/HexExportDialog.h"

#include "base/Hex.h"
#include "datafiles/ImportHexCommand.h"
#include "datafiles/core/IntelHex.h"
#include "ui/AccessText.h"
#include "ui/DialogFolder.h"
#include "ui/SaveFile.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace pelmora {

namespace {

// Lets the user collect address ranges and writes that part of the machine's memory as an Intel
// HEX file. The list widget is the only store of the ranges: each is kept as the text
// MakeRangeEntry builds, and saving reads it back with ParseRangeEntry, so the two must agree on
// the form. Each change to the list is followed by UpdateButtons. A successful save emits Written
// and closes the dialog; a cancelled or failed one leaves it open with its ranges.
QPushButton* MakeDialogButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(SpokenCaption(caption));
    // Enter in an address box adds the range; it never saves by surprise.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLineEdit* MakeAddressBox(QWidget* parent, const char* name, const QString& accessible) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessible);
    // Limits only the length of what is typed; whether it is a valid address is decided by
    // CheckRangeEntry when the range is added.
    box->setMaxLength(8);
    return box;
}

// The length is passed along because a string_view need not end in a null character.
QString FromStd(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

HexExportDialog::HexExportDialog(const MachineState& machine, Toolkit& toolkit,
                                 FileDialogState& dialog, const std::vector<DataRange>& initial,
                                 QWidget* parent)
    : QDialog(parent), Machine(machine), Tk(toolkit), Chooser(dialog) {
    setObjectName(QStringLiteral("frmExportHex"));
    setWindowTitle(QStringLiteral("Export Intel HEX"));
    setAccessibleName(QStringLiteral("Export Intel HEX"));
    setModal(false);
    // Qt deletes the dialog when it closes, so it must be created with new, and a pointer kept by
    // the caller is no longer valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    txtStart = MakeAddressBox(this, "txtStart", QStringLiteral("Starting address"));
    txtEnd = MakeAddressBox(this, "txtEnd", QStringLiteral("Ending address"));
    cmdAdd = MakeDialogButton(this, "cmdAdd", QStringLiteral("&Add"));
    auto* entry = new QFormLayout;
    auto* startLabel = new QLabel(QStringLiteral("&Starting Address (hex):"), this);
    auto* endLabel = new QLabel(QStringLiteral("&Ending Address (hex):"), this);
    // The buddy gives the label's & shortcut its target: Alt+S moves to the start box and Alt+E to
    // the end box.
    startLabel->setBuddy(txtStart);
    endLabel->setBuddy(txtEnd);
    entry->addRow(startLabel, txtStart);
    entry->addRow(endLabel, txtEnd);
    entry->addRow(QString(), cmdAdd);

    RangeList = new QListWidget(this);
    RangeList->setObjectName(QStringLiteral("lstRanges"));
    RangeList->setAccessibleName(QStringLiteral("Ranges"));
    RangeList->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* listLabel = new QLabel(QStringLiteral("Ranges to be e&xported:"), this);
    listLabel->setBuddy(RangeList);
    cmdRemove = MakeDialogButton(this, "cmdRemove", QStringLiteral("&Remove"));
    cmdClearAll = MakeDialogButton(this, "cmdClearAll", QStringLiteral("C&lear All"));
    cmdSave = MakeDialogButton(this, "cmdSave", QStringLiteral("Sa&ve..."));
    cmdCancel = MakeDialogButton(this, "cmdCancel", QStringLiteral("&Cancel"));

    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(cmdRemove);
    listButtons->addWidget(cmdClearAll);
    listButtons->addStretch();
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(RangeList, 1);
    listRow->addLayout(listButtons);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(cmdSave);
    closeRow->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addWidget(listLabel);
    layout->addLayout(listRow, 1);
    layout->addLayout(closeRow);

    for (const DataRange& range : initial) {
        // A range that ends before it begins is left out without a message; one whose Start equals
        // its End is kept.
        if (range.End >= range.Start) {
            RangeList->addItem(
                FromStd(MakeRangeEntry(FormatHexLong(range.Start), FormatHexLong(range.End))));
        }
    }
    // Called directly, as adding items does not by itself change the selection, and the signal for
    // that is connected only further down.
    UpdateButtons();
    txtStart->setFocus();

    connect(cmdAdd, &QPushButton::clicked, this, &HexExportDialog::cmdAdd_Click);
    connect(txtStart, &QLineEdit::returnPressed, this, &HexExportDialog::cmdAdd_Click);
    connect(txtEnd, &QLineEdit::returnPressed, this, &HexExportDialog::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &HexExportDialog::cmdRemove_Click);
    connect(cmdClearAll, &QPushButton::clicked, this, &HexExportDialog::cmdClearAll_Click);
    connect(cmdSave, &QPushButton::clicked, this, &HexExportDialog::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(RangeList, &QListWidget::itemSelectionChanged, this, &HexExportDialog::UpdateButtons);
}

// Remove needs a selected row, while Clear All and Save need only a row in the list. The selection
// signal does not cover every change of the count, so the handlers that add or remove rows call
// this themselves.
void HexExportDialog::UpdateButtons() {
    cmdRemove->setEnabled(!RangeList->selectedItems().isEmpty());
    cmdClearAll->setEnabled(RangeList->count() > 0);
    cmdSave->setEnabled(RangeList->count() > 0);
}

void HexExportDialog::cmdAdd_Click() {
    const std::string start = txtStart->text().toStdString();
    const std::string end = txtEnd->text().toStdString();
    // On an error nothing is added and the typed text stays for correction. The focus goes to the
    // start box for BadStart and to the end box for the other errors.
    if (const RangeError error = CheckRangeEntry(start, end); error != RangeError::None) {
        Tk.MessageBox(FromStd(RangeErrorMessage(error)));
        (error == RangeError::BadStart ? txtStart : txtEnd)->setFocus();
        return;
    }
    RangeList->addItem(FromStd(MakeRangeEntry(start, end)));
    // Both boxes are emptied and the focus returns to the first, so the next range can be typed at
    // once.
    txtStart->clear();
    txtEnd->clear();
    txtStart->setFocus();
    UpdateButtons();
}

void HexExportDialog::cmdRemove_Click() {
    const QList<QListWidgetItem*> selected = RangeList->selectedItems();
    // takeItem hands ownership of the row to the caller, so without the delete it would leak. The
    // list allows a single selection, so the first selected item is the only one.
    if (!selected.isEmpty())
        delete RangeList->takeItem(RangeList->row(selected.first()));
    UpdateButtons();
}

void HexExportDialog::cmdClearAll_Click() {
    RangeList->clear();
    UpdateButtons();
}

void HexExportDialog::cmdSave_Click() {
    std::vector<DataRange> ranges;
    for (int i = 0; i < RangeList->count(); ++i) {
        // Rows that cannot be read back as a range are skipped, which is why the test below looks
        // at ranges and not at the row count.
        if (const auto range = ParseRangeEntry(RangeList->item(i)->text().toStdString()))
            ranges.push_back(*range);
    }
    if (ranges.empty()) {
        Tk.MessageBox(QStringLiteral("Please add a range to export."));
        return;
    }
    // A cancelled chooser leaves the dialog open with its ranges.
    Chooser.Title = ExportHexTitle;
    Chooser.Filters = HexFilters;
    if (!Tk.ShowSave(Chooser))
        return;
    const QString name = Chooser.FileName;
    // Comes before the write, so the folder is remembered even if saving fails.
    RememberDialogFolder(name);
    const std::string text = FormatIntelHex(Machine, ranges);
    const QString reason =
        SaveFileAtomically(name, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    // Returns without accept(), so the user can try another file with the same ranges.
    if (!reason.isEmpty()) {
        Tk.MessageBox(QStringLiteral("The file %1 could not be written: %2.").arg(name, reason),
                      MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    // Counts line ends, so the number matches the records only as long as each one ends with a
    // newline.
    const auto records = std::count(text.begin(), text.end(), '\n');
    // Sent before accept(), because closing the dialog also leads to its deletion.
    Q_EMIT Written(
        QStringLiteral("Wrote %1 records to %2").arg(records).arg(QFileInfo(name).fileName()));
    accept();
}

} // namespace pelmora

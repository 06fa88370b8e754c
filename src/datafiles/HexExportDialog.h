// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/core/DataFile.h"
#include "processor/MachineState.h"
#include "ui/Toolkit.h"

#include <QDialog>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace pelmora {

// Export Intel HEX: the ranges to write, entered as in Save To Data File
// (start and end in hex, Add, Remove, Clear All), then Save... asks for the
// file and writes memory as it is then. Modeless; it deletes itself when it
// closes, so each opening starts from the program's range again.
class HexExportDialog final : public QDialog {
    Q_OBJECT

public:
    // The list starts with initial (the assembled program's ranges).
    // dialog is the file chooser's state, kept by the caller between uses.
    HexExportDialog(const MachineState& machine, Toolkit& toolkit, FileDialogState& dialog,
                    const std::vector<DataRange>& initial, QWidget* parent = nullptr);

Q_SIGNALS:
    // After a file was written: what was written, for the status bar.
    void Written(const QString& confirmation);

private:
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdClearAll_Click();
    void cmdSave_Click();
    void UpdateButtons();

    const MachineState& Machine;
    Toolkit& Tk;
    FileDialogState& Chooser;

    QLineEdit* txtStart;
    QLineEdit* txtEnd;
    QPushButton* cmdAdd;
    QListWidget* RangeList;
    QPushButton* cmdRemove;
    QPushButton* cmdClearAll;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
};

} // namespace pelmora

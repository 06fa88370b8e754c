// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/LoadDataCommand.h"

#include "datafiles/core/DataFile.h"
#include "files/FileRead.h"
#include "ui/DialogFolder.h"

#include <QFile>
#include <memory>

namespace pelmora {

bool LoadDataFileCommand(Toolkit& toolkit, FileDialogState& dialog, MachineState& machine) {
    // The dialog is Open's too, but a data file may have any name.
    dialog.Filters.clear();
    // The dialog keeps its previous name after a cancel; loading that would
    // often read the source program just opened as data.
    if (!toolkit.ShowOpen(dialog))
        return false;
    const QString name = dialog.FileName;
    RememberDialogFolder(name);
    const FileContents file = ReadWholeFile(QFile::encodeName(name).toStdString());
    if (file.Error == ReadError::Missing) {
        toolkit.MessageBox(QStringLiteral("The file ") + name.toLower() +
                           QStringLiteral(" does not exist. Please verify the path."));
        return false;
    }
    if (const std::string refusal = ReadErrorMessage(name.toStdString(), file); !refusal.empty()) {
        toolkit.MessageBox(QString::fromStdString(refusal), MsgButtons::Ok, MsgIcon::Critical);
        return false;
    }

    const auto before = std::make_unique<decltype(machine.Memory)>(machine.Memory);
    if (file.Error != ReadError::None || !LoadDataFile(file.Bytes, machine)) {
        toolkit.MessageBox(QStringLiteral("There was some problem with opening the data file. It "
                                          "is probably not in the right format."),
                           MsgButtons::Ok, MsgIcon::None, QStringLiteral("Error!"));
    }
    return machine.Memory != *before;
}

} // namespace pelmora

#include "datafiles/LoadDataCommand.h"

#include "datafiles/DataFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <string_view>

namespace pelmora {

namespace {

bool ReadAndLoad(const QString& name, MachineState& machine) {
    // Devices and pipes could block or never end; a data file is a plain file.
    if (!QFileInfo(name).isFile())
        return false;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    return LoadDataFile(
        std::string_view(content.constData(), static_cast<std::size_t>(content.size())), machine);
}

} // namespace

bool LoadDataFileCommand(Toolkit& toolkit, FileDialogState& dialog, MachineState& machine) {
    // The dialog keeps its previous name after a cancel; loading that would
    // often read the source program just opened as data.
    if (!toolkit.ShowOpen(dialog))
        return false;
    const QString name = dialog.FileName;
    if (name.isEmpty() || !QFileInfo::exists(name)) {
        toolkit.MessageBox(QStringLiteral("The file ") + name.toLower() +
                           QStringLiteral(" does not exist. Please verify the path."));
        return false;
    }

    const auto before = std::make_unique<decltype(machine.Memory)>(machine.Memory);
    if (!ReadAndLoad(name, machine)) {
        toolkit.MessageBox(QStringLiteral("There was some problem with opening the data file. It "
                                          "is probably not in the right format."),
                           MsgButtons::Ok, MsgIcon::None, QStringLiteral("Error!"));
    }
    return machine.Memory != *before;
}

} // namespace pelmora

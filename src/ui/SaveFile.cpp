// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SaveFile.h"

#include "files/FileWrite.h"

#include <QFile>
#include <string_view>

namespace pelmora {

QString SaveFileAtomically(const QString& path, const QByteArray& bytes) {
    // The core's writer, not QSaveFile: it syncs the folder after the rename,
    // names its temporary files so that those of a killed save are known and
    // removed later, and refuses a read-only file even to root.
    const std::string reason = WriteFileAtomically(
        QFile::encodeName(path).toStdString(),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return QString::fromLocal8Bit(reason.data(), static_cast<qsizetype>(reason.size()));
}

} // namespace pelmora

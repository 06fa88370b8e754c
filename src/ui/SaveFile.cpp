// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SaveFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace pelmora {

QString SaveFileAtomically(const QString& path, const QByteArray& bytes) {
    // A device or a pipe would be replaced by a plain file on commit.
    const QFileInfo existing(path);
    if (existing.isDir())
        return QStringLiteral("Is a directory");
    if (existing.exists() && !existing.isFile())
        return QStringLiteral("Not a regular file");

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // QSaveFile buffers what is written, and commit() does not report a
    // buffer that fails to reach the disk: it would rename an empty or
    // short file over the old one. The flush is checked first for that.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace pelmora

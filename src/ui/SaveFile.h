// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace pelmora {

// The one save routine of the windows: the file at path becomes bytes in
// full, or after any failure stays as it was byte for byte. Returns empty
// when saved, else the reason for the caller's message. A target that
// exists and is not a regular file (a device, a pipe) is refused.
QString SaveFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace pelmora

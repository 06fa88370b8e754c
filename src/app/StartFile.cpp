// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartFile.h"

#include "editor/SourceFileCommands.h"

#include <QFileInfo>

namespace pelmora {

// Finds the program file among the arguments and opens it by its absolute path. The search starts
// at 1 to pass over the program's own name.
QString StartFile(const QStringList& arguments) {
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // After "--" a leading dash no longer matters: "pelmora -- -a.asm" gives -a.asm. Empty
        // arguments are still passed over.
        if (arg.isEmpty() || (!optionsEnded && arg.startsWith(QLatin1Char('-'))))
            continue;
        return arg;
    }
    return {};
}

void OpenStartFile(SourceFileCommands& sourceFiles, const QStringList& arguments) {
    const QString file = StartFile(arguments);
    if (!file.isEmpty())
        sourceFiles.OpenFile(QFileInfo(file).absoluteFilePath());
}

} // namespace pelmora

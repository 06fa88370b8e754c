// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ExampleCommands.h"

#include "editor/SourceFileCommands.h"
#include "editor/core/ExampleTitle.h"
#include "files/FileRead.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

namespace pelmora {

namespace {

// The menu text: the title on the file's first line, or else its name.
QString Caption(const QFileInfo& file) {
    const FileContents contents = ReadWholeFile(QFile::encodeName(file.filePath()).toStdString());
    QString title;
    if (contents.Error == ReadError::None)
        title = QString::fromStdString(ExampleTitle(contents.Bytes));
    // A file that cannot be read ends up here too, so it is still listed: loop.asm as "loop".
    if (title.isEmpty())
        title = file.completeBaseName();
    // A single & in a menu text marks the access letter, so "Add & store" must become "Add &&
    // store" to show as written.
    return title.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// Reads the folder once, in name order, so a file added later is listed when the group is next
// made.
ExampleCommands::ExampleCommands(SourceFileCommands& sourceFiles, WindowCommands& commands,
                                 QObject* parent)
    : CommandGroup(commands, parent), Files(sourceFiles),
      Examples(commands.Submenu(CommandId::Examples)) {
    Examples->clear();
    const QString folder = ExamplesFolder();
    // An empty name must not reach QDir, which would take it as the current directory and list the
    // .asm files there.
    const QFileInfoList files =
        folder.isEmpty()
            ? QFileInfoList()
            : QDir(folder).entryInfoList({QStringLiteral("*.asm")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        QAction* item = Examples->addAction(Caption(file));
        item->setObjectName(QStringLiteral("mnuExample_") + file.completeBaseName());
        item->setToolTip(file.fileName());
        // The lambda needs a copy of its own: the file list is gone when the constructor returns.
        const QString path = file.filePath();
        connect(item, &QAction::triggered, this, [this, path] { OpenExample(path); });
    }
    const bool any = !files.isEmpty();
    commands.Update([any](WindowState& s) { s.HasExamples = any; });
}

// The first folder that exists wins, even when it holds no examples. canonicalPath resolves the
// "/.." of the installed path: without links, /usr/bin/../share/pelmora/examples gives
// /usr/share/pelmora/examples.
QString ExampleCommands::ExamplesFolder() {
    const QString installed =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/pelmora/examples");
    for (const QString& folder : {installed, QStringLiteral(PELMORA_SOURCE_EXAMPLES_DIR),
                                  QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                         QStringLiteral("pelmora/examples"),
                                                         QStandardPaths::LocateDirectory)})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return QDir(folder).canonicalPath();
    return {};
}

void ExampleCommands::OpenExample(const QString& path) {
    // Asked before anything is opened, so a refusal leaves the present program as it is.
    if (Files.MayReplaceProgram())
        Files.OpenCopy(path);
}

} // namespace pelmora

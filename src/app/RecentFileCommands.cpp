// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RecentFileCommands.h"

#include "editor/RecentFileSettings.h"
#include "editor/SourceFileCommands.h"
#include "ui/Toolkit.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace pelmora {

// Keeps the Recent Files submenu in step with the list in the settings store. A FileUsed signal
// leads to Remember, which loads, adds, saves and rebuilds; opening the File menu loads and
// rebuilds as well. Each menu item carries its position in List, so any change to List has to be
// followed by Rebuild, or an item would open the wrong file.
RecentFileCommands::RecentFileCommands(SourceFileCommands& sourceFiles, WindowCommands& commands,
                                       Toolkit& toolkit, QObject* parent)
    : CommandGroup(commands, parent), Files(sourceFiles), Tk(toolkit),
      List(RecentFileSettings::Load()), Recent(commands.Submenu(CommandId::RecentFiles)) {
    connect(&sourceFiles, &SourceFileCommands::FileUsed, this, &RecentFileCommands::Remember);
    // Another window may have opened files since: the list is read afresh.
    connect(commands.Menu(MenuId::File), &QMenu::aboutToShow, this, [this] {
        List = RecentFileSettings::Load();
        Rebuild();
    });
    Rebuild();
}

void RecentFileCommands::Remember(const QString& path) {
    // Loading first keeps the entries another window has saved since; saving the older list would
    // drop them.
    List = RecentFileSettings::Load();
    List.Add(QFileInfo(path).absoluteFilePath().toStdString());
    RecentFileSettings::Save(List);
    Rebuild();
}

void RecentFileCommands::Rebuild() {
    // Later: the item chosen may be the one whose signal is running now.
    for (QAction* old : Recent->actions()) {
        Recent->removeAction(old);
        // The old item lives on until the event loop deletes it, so it gives up its name for the
        // new item that takes the same one.
        old->setObjectName({});
        old->deleteLater();
    }
    int index = 0;
    for (const std::string& stored : List.List()) {
        QString shown = QDir::toNativeSeparators(QString::fromStdString(stored));
        // A single & in a menu text marks the shortcut key, so a&b.asm has to be written a&&b.asm
        // to show correctly.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = Recent->addAction(QStringLiteral("&%1 %2").arg(index + 1).arg(shown));
        item->setObjectName(QStringLiteral("mnuRecent%1").arg(index + 1));
        connect(item, &QAction::triggered, this, [this, index] { OpenRecent(index); });
        ++index;
    }
    const bool any = !List.List().empty();
    Commands.Update([any](WindowState& s) { s.HasRecentFiles = any; });
}

void RecentFileCommands::OpenRecent(int index) {
    // The method is public, so an index outside the list is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= List.List().size())
        return;
    // A copy, because Remove and Rebuild below change the list this entry comes from.
    const std::string stored = List.List()[static_cast<std::size_t>(index)];
    const QString path = QString::fromStdString(stored);
    if (!QFileInfo::exists(path)) {
        Tk.MessageBox(QStringLiteral("The file %1 no longer exists. It has been removed from the "
                                     "Recent Files list.")
                          .arg(QDir::toNativeSeparators(path)),
                      MsgButtons::Ok, MsgIcon::Exclamation);
        List.Remove(stored);
        RecentFileSettings::Save(List);
        Rebuild();
        return;
    }
    // The check comes first: when it returns false, the current program stays and nothing is
    // opened.
    if (Files.MayReplaceProgram())
        Files.OpenFile(path);
}

} // namespace pelmora

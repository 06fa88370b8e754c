// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/RecentFileSettings.h"

#include "ui/ProgramSettings.h"

#include <QString>
#include <QStringList>

namespace pelmora {

namespace {

// Keeps the recent paths as one string list in the settings, converted to and from std::string in
// list order. Load and Save must use the same group and key, or saved lists are no longer found.
const QString Group = QStringLiteral("recentfiles");
const QString Key = QStringLiteral("files");

} // namespace

RecentFiles RecentFileSettings::Load() {
    QSettings settings = ProgramSettings();
    settings.beginGroup(Group);
    std::vector<std::string> paths;
    // A missing key reads as an empty list.
    for (const QString& path : settings.value(Key).toStringList())
        paths.push_back(path.toStdString());
    return RecentFiles(paths);
}

void RecentFileSettings::Save(const RecentFiles& files) {
    QSettings settings = ProgramSettings();
    settings.beginGroup(Group);
    QStringList paths;
    for (const std::string& path : files.List())
        paths.append(QString::fromStdString(path));
    settings.setValue(Key, paths);
    settings.sync();
}

} // namespace pelmora

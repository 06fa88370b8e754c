// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/ColumnSettings.h"

#include "ui/ProgramSettings.h"

#include <QString>

namespace pelmora {

namespace {

constexpr auto Group = "meminfo";

} // namespace

ColumnList ColumnSettings::Load() {
    QSettings settings = ProgramSettings();
    settings.beginGroup(QString::fromLatin1(Group));
    // The callback tells two cases apart: no value for an absent key, and an empty string for a
    // stored value that is not usable text.
    return ReadColumns([&settings](const std::string& key) -> std::optional<std::string> {
        const QString name = QString::fromStdString(key);
        if (!settings.contains(name))
            return std::nullopt;
        const QVariant value = settings.value(name);
        // A list or other non-text value is damage; an empty text fails the checks.
        if (!value.canConvert<QString>() || value.typeId() == QMetaType::QStringList)
            return std::string();
        return value.toString().toStdString();
    });
}

// Opens its own settings object on the same group as Load, so the keys that WriteColumns hands
// over land where Load looks for them.
void ColumnSettings::Save(const ColumnList& columns) {
    QSettings settings = ProgramSettings();
    settings.beginGroup(QString::fromLatin1(Group));
    WriteColumns(columns, [&settings](const std::string& key, const std::string& value) {
        settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
    });
    // Has the values written to the store before Save returns.
    settings.sync();
}

} // namespace pelmora

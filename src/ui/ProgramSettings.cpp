// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProgramSettings.h"

#include "ui/core/SettingsFiles.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace pelmora {

namespace {

QString& Refusal() {
    static QString refusal;
    return refusal;
}

} // namespace

// Builds a new QSettings on every call, returned directly because the class cannot be copied.
QSettings ProgramSettings() {
    return QSettings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora"));
}

QString GuardSettingsFiles() {
    const std::string refusal = SettingsFileRefusal(SettingsFilePaths(
        std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), std::getenv("XDG_CONFIG_DIRS")));
    Refusal().clear();
    if (refusal.empty())
        return {};
    // Removed when the program ends; nothing of this run is kept.
    static const auto Session = std::make_unique<QTemporaryDir>();
    // Without a temporary folder, one that cannot exist: nothing is read.
    const QString folder =
        Session->isValid() ? Session->path() : QStringLiteral("/dev/null/pelmora");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, folder);
    }
    Refusal() = QString::fromLocal8Bit(refusal.data(), static_cast<qsizetype>(refusal.size())) +
                QStringLiteral(": Pelmora starts with its default settings and keeps none.");
    return Refusal();
}

QString SettingsRefusal() {
    return Refusal();
}

} // namespace pelmora

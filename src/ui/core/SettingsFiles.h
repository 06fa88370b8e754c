// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pelmora {

// A settings file is a few kilobytes; one far larger is not one to read.
inline constexpr std::size_t MaxSettingsBytes = std::size_t{1} << 20;

// Where the environment puts the files that the settings of organisation
// and application "Pelmora" and those of Qt's file dialog are read from, the
// program's own first: in XDG_CONFIG_HOME (when absolute, else HOME/.config),
// then in /etc/xdg and each folder of XDG_CONFIG_DIRS, Pelmora/Pelmora.conf,
// Pelmora.conf and QtProject.conf. A null argument counts as unset.
std::vector<std::string> SettingsFilePaths(const char* configHome, const char* home,
                                           const char* configDirs);

// Why the settings may not be read, on what stat tells before any file is
// opened (opening a named pipe waits for a writer, for good): the first file
// that exists but is not a regular file, or is larger than MaxSettingsBytes,
// as "The settings file PATH is not a regular file" or "... is too large".
// Empty when every file is missing or fine.
std::string SettingsFileRefusal(const std::vector<std::string>& paths);

} // namespace pelmora

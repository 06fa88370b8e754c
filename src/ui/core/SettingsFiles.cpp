// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/SettingsFiles.h"

#include <string_view>
#include <sys/stat.h>

namespace pelmora {

namespace {

// Turns environment values into an ordered list of candidate settings files, then vets such a list
// by metadata alone. SettingsFilePaths feeds one folder at a time to AddFolder, which appends that
// folder's file names, so the order of the calls is the order of the result. SettingsFileRefusal
// walks a list in that order and reports the first file it rejects.
void AddFolder(std::vector<std::string>& paths, std::string folder) {
    if (folder.empty() || folder.front() != '/')
        return;
    // Without trailing slashes, "/etc/xdg/" and "/etc/xdg" give equal paths for the duplicate
    // check below; a lone "/" stays.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // Qt's own file dialog keeps its settings in QtProject.conf.
    for (const char* name : {"/Pelmora/Pelmora.conf", "/Pelmora.conf", "/QtProject.conf"}) {
        std::string path = folder + name;
        bool known = false;
        for (const std::string& p : paths)
            known = known || p == path;
        if (!known)
            paths.push_back(std::move(path));
    }
}

} // namespace

std::vector<std::string> SettingsFilePaths(const char* configHome, const char* home,
                                           const char* configDirs) {
    std::vector<std::string> paths;
    const std::string_view homeFolder = configHome != nullptr ? configHome : "";
    if (!homeFolder.empty() && homeFolder.front() == '/')
        AddFolder(paths, std::string(homeFolder));
    else if (home != nullptr)
        AddFolder(paths, std::string(home) + "/.config");
    AddFolder(paths, "/etc/xdg");
    std::string_view dirs = configDirs != nullptr ? configDirs : "";
    while (!dirs.empty()) {
        const auto colon = dirs.find(':');
        AddFolder(paths, std::string(dirs.substr(0, colon)));
        // At the last folder colon is npos, and npos + 1 would wrap to 0, removing nothing and
        // looping forever.
        dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
    }
    return paths;
}

std::string SettingsFileRefusal(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0)
            continue; // missing, or not to be reached: Qt reads nothing there
        if (!S_ISREG(info.st_mode))
            return "The settings file " + path + " is not a regular file";
        // A file of exactly MaxSettingsBytes still passes.
        if (static_cast<unsigned long long>(info.st_size) > MaxSettingsBytes)
            return "The settings file " + path + " is too large";
    }
    return {};
}

} // namespace pelmora

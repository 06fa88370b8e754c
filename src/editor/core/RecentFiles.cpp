// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/core/RecentFiles.h"

#include <algorithm>

namespace pelmora {

RecentFiles::RecentFiles(const std::vector<std::string>& paths) {
    // Oldest first, so that each Add leaves the list in its stored order.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        if (!it->empty())
            Add(*it);
}

void RecentFiles::Add(const std::string& path) {
    Remove(path);
    Paths.insert(Paths.begin(), path);
    if (Paths.size() > Limit)
        Paths.resize(Limit);
}

void RecentFiles::Remove(const std::string& path) {
    std::erase(Paths, path);
}

} // namespace pelmora

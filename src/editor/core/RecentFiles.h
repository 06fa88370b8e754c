// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pelmora {

// The files last opened or saved, the latest first, each named once.
class RecentFiles {
public:
    static constexpr std::size_t Limit = 8;

    RecentFiles() = default;
    // A stored list as it was kept; repeats and blanks are dropped and the
    // list is cut to the limit, so a hand-edited store cannot grow it.
    explicit RecentFiles(const std::vector<std::string>& paths);

    // To the top; a file already listed moves there, and the oldest falls off.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    void Clear() { Paths.clear(); }

    const std::vector<std::string>& List() const { return Paths; }

private:
    std::vector<std::string> Paths;
};

} // namespace pelmora

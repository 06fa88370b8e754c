// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace pelmora::grade {

// The folder the grader writes into, and nothing outside it: the folder is
// made when missing (its parent must exist), refused when it is a symbolic
// link or no folder, and each file is written to a new temporary name in it
// and renamed into place, so a link standing at a file's name is replaced,
// never followed.
class OutputFolder {
public:
    // Empty when usable; else why not.
    std::string Open(const std::string& path);
    // Writes name (a plain file name) whole; empty when written, else why not.
    std::string Write(const std::string& name, std::string_view bytes) const;
    ~OutputFolder();

    const std::string& Path() const { return Where; }

private:
    std::string Where;
    int Fd = -1;
};

} // namespace pelmora::grade

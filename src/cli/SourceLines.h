// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora::cli {

// Maps the lines the assembler counts (after labels were split onto lines of
// their own) back to the lines of the file, and gives their text as it may
// be shown on a terminal (escaped once here, not on every traced step).
class SourceLines {
public:
    SourceLines(const std::string& crlf, const std::vector<int>& insertPositions);

    // The file line of an assembler line; 0 stays 0, unknown lines stay as given.
    int FileLine(int line) const {
        if (line <= 0 || static_cast<std::size_t>(line) > LineNumbers.size()) {
            return line;
        }
        return LineNumbers[static_cast<std::size_t>(line) - 1];
    }

    // The file line of each assembler line, from line 1 on.
    std::span<const int> FileLines() const { return LineNumbers; }

    std::string_view Text(int fileLine) const {
        if (fileLine <= 0 || static_cast<std::size_t>(fileLine) > Texts.size()) {
            return {};
        }
        return Texts[static_cast<std::size_t>(fileLine) - 1];
    }

private:
    std::vector<int> LineNumbers;
    std::vector<std::string> Texts;
};

} // namespace pelmora::cli

#pragma once

#include <string>
#include <vector>

namespace pelmora {

// The editor's text is CR LF text; positions count from 0 and a line break
// is two characters.

// Putting every label on a line of its own: the text after the split and the
// positions (in the text before the split, ascending) where a CR LF goes in.
struct LabelSplit {
    std::string Text;
    std::vector<int> InsertPositions;
};
LabelSplit SplitLabels(const std::string& crlfText);

// The copy handed to AssembleSource: LF line ends, as the assembler expects.
std::string PrepareSource(const std::string& crlfText);

} // namespace pelmora

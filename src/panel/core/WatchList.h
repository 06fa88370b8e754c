// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control/Watches.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pelmora {

class StopChanges;
struct MachineState;

// The Watch view's entries as typed, each read again when the labels
// change (after an assembly), and what the view shows of each.
class WatchList {
public:
    struct Entry {
        std::string Text; // as typed, trimmed
        WatchParse Parse; // against the labels of the last assembly
    };
    // What a row shows: the value in three forms and, for a condition,
    // whether it holds now ("true", "false"); an entry that does not parse
    // shows its error in Hex.
    struct Shown {
        std::string Hex, Decimal, Ascii, Condition;
    };

    // Adds text at the end: empty when it was added, else why not (a
    // label not known yet is kept, to be found by the next assembly).
    std::string Add(std::string_view text, const WatchLabels& labels);
    void Remove(std::size_t index);
    // Every entry read again against these labels.
    void Resolve(const WatchLabels& labels);

    const std::vector<Entry>& Entries() const { return Items; }
    std::vector<std::string> Texts() const;
    // The entries that are conditions and parse.
    std::vector<Watch> Conditions() const;

    static Shown Show(const MachineState& m, const Entry& entry);
    // Whether the last stop changed a byte or the register the entry watches.
    static bool Changed(const StopChanges& changes, const Entry& entry);

private:
    std::vector<Entry> Items;
};

} // namespace pelmora

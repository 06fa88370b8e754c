// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/core/WatchList.h"

#include "base/Trim.h"
#include "base/ValueForms.h"
#include "control/StopChanges.h"
#include "processor/MachineState.h"

namespace pelmora {

namespace {

// Keeps watches as typed text beside their latest parse, and works out what a row shows and
// whether it changed. The text is the lasting part: Resolve replaces each parse from it, so it
// must run after the labels change, or Show, Changed and Conditions go on using old addresses. An
// entry without a parse stays in the list, shows its error and never counts as changed.
bool IsWord(const WatchPlace& p) {
    // Relies on WatchRegister listing the 16-bit registers from BC onwards, after the single ones.
    return p.IsRegister && p.Register >= WatchRegister::BC;
}

// Recognised by the wording of ParseWatch's message: if that changes and this does not, Add
// refuses watches on labels not yet assembled.
bool KeptUnresolved(const WatchParse& p) {
    return p.Error.starts_with("Unknown label ");
}

} // namespace

std::string WatchList::Add(std::string_view text, const WatchLabels& labels) {
    text = TrimSpaces(text);
    WatchParse parse = ParseWatch(text, labels);
    if (!parse.Parsed && !KeptUnresolved(parse))
        return parse.Error;
    Items.push_back({std::string(text), std::move(parse)});
    return {};
}

void WatchList::Remove(std::size_t index) {
    // An index past the end is ignored, and so is -1, which becomes a huge number as std::size_t.
    if (index < Items.size())
        Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(index));
}

void WatchList::Resolve(const WatchLabels& labels) {
    for (Entry& e : Items)
        e.Parse = ParseWatch(e.Text, labels);
}

std::vector<std::string> WatchList::Texts() const {
    std::vector<std::string> texts;
    for (const Entry& e : Items)
        texts.push_back(e.Text);
    return texts;
}

std::vector<Watch> WatchList::Conditions() const {
    std::vector<Watch> conditions;
    for (const Entry& e : Items) {
        // A condition whose label is unknown is left out until a Resolve finds it. The result
        // holds copies, so it must be fetched again after any change to the list.
        if (e.Parse.Parsed && e.Parse.Parsed->IsCondition)
            conditions.push_back(*e.Parse.Parsed);
    }
    return conditions;
}

WatchList::Shown WatchList::Show(const MachineState& m, const Entry& entry) {
    if (!entry.Parse.Parsed)
        return {entry.Parse.Error, {}, {}, {}};
    const Watch& w = *entry.Parse.Parsed;
    Shown shown;
    if (w.IsCondition)
        shown.Condition = ConditionHolds(m, w) ? "true" : "false";
    if (w.Place.IsRegister || w.Place.Bytes() == 1) {
        const std::uint16_t value = ReadWatch(m, w.Place);
        const ValueForms f =
            IsWord(w.Place) ? FormsOfWord(value) : FormsOfByte(static_cast<std::uint8_t>(value));
        shown.Hex = f.Hex;
        shown.Decimal = f.Unsigned;
        shown.Ascii = f.Ascii;
        return shown;
    }
    // A range: every byte, and its characters with "." for those not printable.
    shown.Ascii = "'";
    // The counter is an int because a 16-bit one would wrap from FFFFh to 0 and never pass a Last
    // of FFFFh.
    for (int a = w.Place.First; a <= w.Place.Last; ++a) {
        const ValueForms f = FormsOfByte(m.Memory[static_cast<std::uint16_t>(a)]);
        if (a > w.Place.First) {
            shown.Hex += ' ';
            shown.Decimal += ' ';
        }
        shown.Hex += f.Hex;
        shown.Decimal += f.Unsigned;
        // Index 1 skips the opening quote. Bytes 41h, 00h, 42h show as "41 00 42" and 'A.B'.
        shown.Ascii += f.Ascii.empty() ? '.' : f.Ascii[1];
    }
    shown.Ascii += "'";
    return shown;
}

bool WatchList::Changed(const StopChanges& changes, const Entry& entry) {
    if (!entry.Parse.Parsed)
        return false;
    const WatchPlace& p = entry.Parse.Parsed->Place;
    if (!p.IsRegister) {
        for (int a = p.First; a <= p.Last; ++a) {
            if (changes.MemoryChanged(static_cast<std::uint16_t>(a)))
                return true;
        }
        return false;
    }
    switch (p.Register) {
    case WatchRegister::A:
        return changes.Changed(&MachineState::A);
    case WatchRegister::B:
        return changes.Changed(&MachineState::B);
    case WatchRegister::C:
        return changes.Changed(&MachineState::C);
    case WatchRegister::D:
        return changes.Changed(&MachineState::D);
    case WatchRegister::E:
        return changes.Changed(&MachineState::E);
    case WatchRegister::H:
        return changes.Changed(&MachineState::H);
    case WatchRegister::L:
        return changes.Changed(&MachineState::L);
    // A pair has changed when either half has.
    case WatchRegister::BC:
        return changes.Changed(&MachineState::B) || changes.Changed(&MachineState::C);
    case WatchRegister::DE:
        return changes.Changed(&MachineState::D) || changes.Changed(&MachineState::E);
    case WatchRegister::HL:
        return changes.Changed(&MachineState::H) || changes.Changed(&MachineState::L);
    case WatchRegister::SP:
        return changes.Changed(&MachineState::SP);
    case WatchRegister::PC:
        break;
    }
    return changes.Changed(&MachineState::PC);
}

} // namespace pelmora

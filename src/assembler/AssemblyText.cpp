// SPDX-License-Identifier: GPL-3.0-or-later
#include "assembler/AssemblyText.h"

#include "assembler/ExtendedAssembler.h"
#include "assembler/SourceAssembler.h"
#include "processor/ProcessorModel.h"

#include <algorithm>

namespace pelmora {

LabelSplit SplitLabels(const std::string& crlfText) {
    LabelSplit result;
    if (crlfText.size() > static_cast<std::size_t>(LongestEditorText)) {
        result.Refused = true;
        result.Text = crlfText;
        return result;
    }
    // Built in one sweep over the input: inserting into the text itself would
    // cost a copy of the rest for every label.
    const std::size_t n = crlfText.size();
    std::size_t copied = 0;
    std::size_t colon = crlfText.find(':');
    while (colon != std::string::npos) {
        std::size_t p = colon + 1;
        while (p < n && crlfText[p] == ' ') {
            ++p;
        }
        const bool breakThere = p + 1 < n && crlfText[p] == '\r' && crlfText[p + 1] == '\n';
        if (!breakThere) {
            result.Text.append(crlfText, copied, p - copied);
            result.Text += "\r\n";
            copied = p;
            result.InsertPositions.push_back(static_cast<int>(p));
        }
        // The search goes on after the character following the spaces (the
        // break's LF, or the first character after the inserted break).
        colon = crlfText.find(':', breakThere ? p + 1 : p);
    }
    result.Text.append(crlfText, copied, std::string::npos);
    return result;
}

std::string PrepareSource(const std::string& crlfText) {
    std::string out = crlfText;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '\r' && out[i + 1] == '\n') {
            out[i] = '\n';
            out[i + 1] = ' ';
            ++i;
        }
    }
    out += '\n';
    return out;
}

bool AssembleEditorText(const std::string& crlfText, MachineState& machine, AssemblerState& state,
                        LabelSplit& split, const AssemblyOptions& options) {
    if (options.Syntax == AssemblySyntax::Extended) {
        // Labels stay on their lines: the editor's text is not rewritten.
        split = {};
        split.Text = crlfText;
        if (!AssembleExtended(crlfText, machine, state, options, OpcodesOf(ModelOf(machine.Int)))) {
            return false;
        }
        machine.ResetForRun(state.StartAddress);
        return true;
    }
    split = SplitLabels(crlfText);
    if (split.Refused) {
        const auto limit = crlfText.begin() + LongestEditorText;
        state.AsmErrorMessage = TooLongMessage;
        state.AsmErrorLine =
            static_cast<std::int16_t>(1 + std::count(crlfText.begin(), limit, '\n'));
        return false;
    }
    std::string prepared = PrepareSource(split.Text);
    // The machine the program is for decides which instructions it knows.
    if (!AssembleSource(prepared, machine, state, machine.Int.Full)) {
        return false;
    }
    machine.ResetForRun();
    return true;
}

} // namespace pelmora

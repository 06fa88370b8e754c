// SPDX-License-Identifier: GPL-3.0-or-later
// The words the page's editor colours, read from the assembler's own tables
// so that they never drift from what it accepts: every mnemonic of a
// processor model's instruction table, and the extended syntax's directives.
#include "assembler/Directives.h"
#include "assembler/InstructionTable.h"
#include "processor/ProcessorModel.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <set>
#include <string>
#include <string_view>

namespace pelmora::web {

namespace {

using emscripten::val;

int RowCount(ProcessorModel model) {
    switch (model) {
    case ProcessorModel::Chip:
        return ChipTableRowCount;
    case ProcessorModel::WholeDocumented:
        return FullTableRowCount;
    default:
        return TableRowCount;
    }
}

// vocabulary("classic" | "full" | "intel") -> {mnemonics: [...], directives: [...]}
val Vocabulary(const std::string& cpu) {
    const ProcessorModel model = ParseModelName(cpu).value_or(ProcessorModel::Classic);
    std::set<std::string> names;
    for (int row = 0; row < RowCount(model); ++row) {
        // Column 4 of a row, as FindTableRow's positions count.
        std::string_view name = TableRowMnemonic(row * TableRowStride + 3);
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        names.emplace(name);
    }
    val mnemonics = val::array();
    for (const std::string& name : names)
        mnemonics.call<void>("push", name);
    val directives = val::array();
    for (const Directive& d : DirectiveTable())
        directives.call<void>("push", std::string(d.Name));
    val result = val::object();
    result.set("mnemonics", mnemonics);
    result.set("directives", directives);
    return result;
}

} // namespace

} // namespace pelmora::web

EMSCRIPTEN_BINDINGS(pelmora_vocabulary) {
    emscripten::function("vocabulary", &pelmora::web::Vocabulary);
}

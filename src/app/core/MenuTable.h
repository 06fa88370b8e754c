// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's commands as one table: which menu each is in, its part
// of that menu, its object name (the accessibility and test name), its text
// and its keys. The menus are built from it in its order, with a separator
// wherever the part changes; nothing else places a command.

#include "app/core/CommandId.h"

#include <array>
#include <cstdint>
#include <span>

namespace pelmora {

enum class MenuId : std::uint8_t { File, Edit, View, Cpu, Tools, Memory, Help, Bar };

enum class CommandKind : std::uint8_t {
    Item,    // runs when chosen
    Toggle,  // a checked item
    Submenu, // a menu of its own, filled by its command group
};

// A title of the menu bar, in bar order. Bar is the bar itself (About).
struct MenuTitle {
    MenuId Menu;
    const char* Name; // "mnuCPU"
    const char* Text; // "&CPU"
};

struct MenuRow {
    CommandId Id;
    MenuId Menu;
    std::uint8_t Part; // a separator stands between two parts of a menu
    CommandKind Kind;
    const char* Name; // "mnuSingleStep"
    const char* Text; // "&Single Step"
    // In QKeySequence's portable text ("Ctrl+Shift+F9"); the first is the
    // one the menu shows. Null: none.
    std::array<const char*, 2> Keys{};
};

std::span<const MenuTitle> MenuTitles();
std::span<const MenuRow> MenuRows();
// The row of a command (every id has exactly one).
const MenuRow& RowOf(CommandId id);

} // namespace pelmora

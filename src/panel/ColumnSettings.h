// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panel/core/ColumnList.h"

namespace pelmora {

// The memory columns in the per-user settings store: organization and
// application "Pelmora", group "meminfo". Read once at start-up, written
// once at shut-down.
class ColumnSettings {
public:
    static ColumnList Load();
    static void Save(const ColumnList& columns);
};

} // namespace pelmora

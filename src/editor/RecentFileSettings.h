// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/core/RecentFiles.h"

namespace pelmora {

// The Recent Files list in the per-user settings store, group "recentfiles",
// written whenever it changes so that a second window started later sees it.
class RecentFileSettings {
public:
    static RecentFiles Load();
    static void Save(const RecentFiles& files);
};

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// Writes bytes to path so that the file is either the new bytes in full or,
// after any failure, the old file byte for byte: a temporary file in the
// same folder is written, checked, synced and renamed over the target, and
// the folder is synced. An existing file keeps its permission bits; a
// symbolic link is followed and its target replaced (or made, when it does
// not exist yet). What WriteRefusal names is refused. Returns empty when
// written, else the reason ("No space left on device"). After a write, the
// stale temporary files that killed saves left in that folder are removed.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

// Why path may not be written, before anything is: a folder, anything but a
// regular file, an existing file that is not writable ("Existing file PATH
// is not writable"), a loop of links, no name. Empty when it may be.
std::string WriteRefusal(const std::string& path);

} // namespace pelmora

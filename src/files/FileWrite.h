// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// Writes bytes to path so that the file is either the new bytes in full or,
// after any failure, the old file byte for byte: a temporary file in the
// same folder is written, checked, synced and renamed over the target. An
// existing file keeps its permission bits; a symbolic link is followed and
// its target replaced. Anything but a regular file is refused. Returns
// empty when written, else the reason ("No space left on device").
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

} // namespace pelmora

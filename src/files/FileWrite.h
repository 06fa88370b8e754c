#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// Stand-in until the shared writer lands: same name, simple body.

// Writes bytes to path so that a failed or interrupted write leaves the old
// file as it was: into a temporary file beside it, flushed, then renamed over
// it. Returns what went wrong; empty when the file was written.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

} // namespace pelmora

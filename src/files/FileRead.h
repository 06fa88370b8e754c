#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmora {

// Stand-in until the shared read routine lands: same names, simple body.

inline constexpr std::size_t MaxFileBytes = 16 * 1024 * 1024;

enum class ReadError { None, Missing, NotRegular, TooLarge, Unreadable };

struct FileContents {
    std::string Bytes;
    ReadError Error = ReadError::None;
    std::string Reason; // the system's words for an Unreadable file
};

// Reads a regular file of at most MaxFileBytes whole, without blocking on a
// FIFO or a device.
FileContents ReadWholeFile(const std::string& path);

// "cannot read NAME: WHY" for a failed read; empty when it was read.
std::string ReadErrorMessage(std::string_view name, const FileContents& contents);

} // namespace pelmora

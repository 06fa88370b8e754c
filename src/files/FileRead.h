// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace pelmora {

// No 8085 source (the editor serves 32,767 characters) or data file (a dump
// of all 64 KiB is under 200 KiB) comes near this; a larger file is refused
// rather than read into memory.
inline constexpr std::size_t MaxFileBytes = std::size_t{4} << 20;

enum class ReadError { None, Missing, NotRegular, TooLarge, Unreadable };

struct FileContents {
    std::string Bytes;
    ReadError Error = ReadError::None;
    // The system's reason for Missing and Unreadable ("Permission denied").
    std::string Reason;
};

// The one way every command reads a file: regular files only (a device, a
// pipe or a folder is refused on what stat tells, and the open never waits
// for a pipe's writer), at most MaxFileBytes, all or nothing.
FileContents ReadWholeFile(const std::string& path);

// "The file NAME is not a regular file." or "The file NAME is too large
// (over 4 MiB).", NAME as the user gave it; empty for the other outcomes,
// whose texts belong to each command.
std::string ReadErrorMessage(const std::string& name, const FileContents& contents);

} // namespace pelmora

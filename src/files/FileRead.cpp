// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora {

namespace {

// ReadErrorMessage shifts the limit right by 20 bits, which would silently drop a remainder.
static_assert(MaxFileBytes % (std::size_t{1} << 20) == 0, "the message names whole MiB");

// Bytes stays empty in the result, so a read that breaks off halfway hands no partial contents to
// the caller. Without a code there is no system reason and Reason stays empty too.
FileContents Failed(ReadError error, int code = 0) {
    FileContents result;
    result.Error = error;
    if (code != 0)
        result.Reason = std::strerror(code);
    return result;
}

// Decides on what stat tells, before the file is ever read.
ReadError Check(const struct stat& info) {
    if (!S_ISREG(info.st_mode))
        return ReadError::NotRegular;
    // The cast makes both sides unsigned; exactly MaxFileBytes still passes.
    if (static_cast<unsigned long long>(info.st_size) > MaxFileBytes)
        return ReadError::TooLarge;
    return ReadError::None;
}

// Owns the descriptor, so each early return in ReadWholeFile closes it. A copy would close the
// same number twice, so copying is deleted.
class Descriptor {
public:
    explicit Descriptor(int fd) : Fd(fd) {}
    ~Descriptor() {
        if (Fd >= 0)
            ::close(Fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return Fd; }

private:
    int Fd;
};

} // namespace

FileContents ReadWholeFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // errno is saved at once, before another call can change it.
        const int code = errno;
        return Failed(
            code == ENOENT || code == ENOTDIR ? ReadError::Missing : ReadError::Unreadable, code);
    }
    if (const ReadError error = Check(info); error != ReadError::None)
        return Failed(error);

    // Without O_NONBLOCK a pipe put in the file's place after the stat would
    // wait for a writer here; with it the open returns and fstat tells.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        const int code = errno;
        return Failed(code == ENOENT ? ReadError::Missing : ReadError::Unreadable, code);
    }
    // The path may name another file by now, so the checks are repeated on the file that is really
    // open, and its size replaces the first one.
    if (::fstat(fd.Get(), &info) != 0)
        return Failed(ReadError::Unreadable, errno);
    if (const ReadError error = Check(info); error != ReadError::None)
        return Failed(error);

    // One byte past the limit is enough to tell a file that grew meanwhile.
    FileContents result;
    // The spare byte lets an unchanged file finish without growing the buffer: 10 bytes get room
    // for 11, and the next read has one byte free in which to report the end.
    result.Bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        // A full buffer is refused or grown before reading, so read is never asked for 0 bytes and
        // a result of 0 can only mean the end of the file.
        if (filled == result.Bytes.size()) {
            if (filled > MaxFileBytes)
                return Failed(ReadError::TooLarge);
            // Growth stops one byte above the limit; 11 filled bytes, for example, give a buffer
            // of 4118.
            result.Bytes.resize(std::min(filled * 2 + 4096, MaxFileBytes + 1));
        }
        const ssize_t got =
            ::read(fd.Get(), result.Bytes.data() + filled, result.Bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Failed(ReadError::Unreadable, errno);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    // Cuts off the unused room, which would otherwise show as zero bytes at the end.
    result.Bytes.resize(filled);
    return result;
}

std::string ReadErrorMessage(const std::string& name, const FileContents& contents) {
    switch (contents.Error) {
    case ReadError::NotRegular:
        return "The file " + name + " is not a regular file.";
    case ReadError::TooLarge:
        return "The file " + name + " is too large (over " + std::to_string(MaxFileBytes >> 20) +
               " MiB).";
    case ReadError::None:
    case ReadError::Missing:
    case ReadError::Unreadable:
        break;
    }
    return {};
}

} // namespace pelmora

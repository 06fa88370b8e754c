#include "files/FileRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora {

FileContents ReadWholeFile(const std::string& path) {
    FileContents result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.Error = errno == ENOENT ? ReadError::Missing : ReadError::Unreadable;
        result.Reason = std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.Error = ReadError::NotRegular;
    } else if (static_cast<unsigned long long>(info.st_size) > MaxFileBytes) {
        result.Error = ReadError::TooLarge;
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                result.Bytes.append(buffer, static_cast<std::size_t>(n));
                if (result.Bytes.size() > MaxFileBytes) {
                    result.Error = ReadError::TooLarge;
                    break;
                }
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                result.Error = ReadError::Unreadable;
                result.Reason = std::strerror(errno);
                break;
            }
        }
    }
    ::close(fd);
    if (result.Error != ReadError::None) {
        result.Bytes.clear();
    }
    return result;
}

std::string ReadErrorMessage(std::string_view name, const FileContents& contents) {
    std::string why;
    switch (contents.Error) {
    case ReadError::None:
        return {};
    case ReadError::Missing:
        why = "no such file";
        break;
    case ReadError::NotRegular:
        why = "not a regular file";
        break;
    case ReadError::TooLarge:
        why = "larger than " + std::to_string(MaxFileBytes) + " bytes";
        break;
    case ReadError::Unreadable:
        why = contents.Reason;
        break;
    }
    return "cannot read " + std::string(name) + ": " + why;
}

} // namespace pelmora

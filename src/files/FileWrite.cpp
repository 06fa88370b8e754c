// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileWrite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora {

namespace {

std::string Reason(int code) {
    return std::strerror(code);
}

// The file the bytes go to: a symbolic link's target, so the link stays.
std::string FinalPath(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr)
            return resolved;
    }
    return path;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new name beside the target; O_EXCL makes sure nothing else had it.
int CreateTemporary(const std::string& target, mode_t mode, std::string& name) {
    std::random_device seed;
    std::mt19937 random(seed());
    const std::string folder = FolderOf(target);
    // Short enough that the added parts never make the name too long.
    const std::string base = target.substr(target.rfind('/') + 1).substr(0, 200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/." + base + "." + std::to_string(random() % 1000000) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

} // namespace

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty())
        return Reason(ENOENT);
    const std::string target = FinalPath(path);

    // A device or a pipe must not be replaced by a plain file (nor written
    // to: a pipe would block); a new file gets 0666 less the umask.
    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode))
        return Reason(EISDIR);
    if (exists && !S_ISREG(info.st_mode))
        return "Not a regular file";
    const mode_t mode = exists ? info.st_mode & 07777 : 0666;

    std::string temporary;
    const int fd = CreateTemporary(target, mode & 0777, temporary);
    if (fd < 0)
        return Reason(errno);
    const auto fail = [&](int code) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return Reason(code);
    };
    // The umask may have taken bits the old file had.
    if (exists && ::fchmod(fd, mode) != 0)
        return fail(errno);
    if (!WriteAll(fd, bytes))
        return fail(errno);
    // A full disk or a failing device may show only here.
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return Reason(code);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return Reason(code);
    }
    // The rename itself lasts once the folder is synced; a folder that
    // cannot be opened or synced does not undo a write that took place.
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

} // namespace pelmora

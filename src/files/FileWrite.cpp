// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileWrite.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora {

namespace {

std::string Reason(int code) {
    return std::strerror(code);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The links the kernel itself follows before it gives up (ELOOP).
constexpr int MaxLinkHops = 40;

// The file the bytes go to: a symbolic link's target, so the link stays,
// also when that target does not exist yet (a link made ahead of the file).
// Empty, with errno set, for a loop of links.
std::string FinalPath(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat link {};
        if (::lstat(current.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return current;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target - 1);
        if (length < 0)
            return current;
        const std::string next(target, static_cast<std::size_t>(length));
        current = next.front() == '/' ? next : FolderOf(current) + "/" + next;
    }
    errno = ELOOP;
    return {};
}

std::string BaseOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// Temporary files are named ".NAME.pelmora-PID-NUMBER.tmp": the process
// that writes one is known from its name, so what a killed save left can be
// told from a save in progress.
constexpr std::string_view TemporaryTag = ".pelmora-";
constexpr std::string_view TemporaryEnd = ".tmp";
// A temporary of a process still running is left alone unless older; one of
// the earlier naming ".NAME.NUMBER.tmp", which names no process, only when
// older and of the file being saved (other programs use such names too).
constexpr std::time_t StaleSeconds = std::time_t{60} * 60;

// A new name beside the target; O_EXCL makes sure nothing else had it.
int CreateTemporary(const std::string& target, mode_t mode, std::string& name) {
    std::random_device seed;
    std::mt19937 random(seed());
    const std::string folder = FolderOf(target);
    // Short enough that the added parts never make the name too long.
    const std::string base = BaseOf(target).substr(0, 200);
    const std::string pid = std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/." + base + std::string(TemporaryTag) + pid + "-" +
               std::to_string(random() % 1000000) + std::string(TemporaryEnd);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool AllDigits(std::string_view text, std::size_t most) {
    return !text.empty() && text.size() <= most &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool ProcessIsGone(std::string_view pid) {
    int number = 0;
    const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), number);
    if (error != std::errc{} || end != pid.data() + pid.size() || number <= 0)
        return false;
    return ::kill(number, 0) != 0 && errno == ESRCH;
}

// Whether name is a temporary this writer made and no save will finish:
// ".NAME.pelmora-PID-NUMBER.tmp" of a process that is gone or older than
// StaleSeconds, or ".SAVED.NUMBER.tmp" older than that.
bool IsStaleTemporary(std::string_view name, std::string_view saved, std::time_t modified,
                      std::time_t now) {
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(TemporaryEnd))
        return false;
    std::string_view rest = name.substr(1, name.size() - 1 - TemporaryEnd.size());
    const bool old = now - modified > StaleSeconds;
    if (const auto tag = rest.rfind(TemporaryTag); tag != std::string_view::npos && tag > 0) {
        const std::string_view owner = rest.substr(tag + TemporaryTag.size());
        const auto dash = owner.find('-');
        if (dash == std::string_view::npos || !AllDigits(owner.substr(0, dash), 10) ||
            !AllDigits(owner.substr(dash + 1), 6))
            return false;
        return old || ProcessIsGone(owner.substr(0, dash));
    }
    return old && rest.size() > saved.size() + 1 && rest.starts_with(saved) &&
           rest[saved.size()] == '.' && AllDigits(rest.substr(saved.size() + 1), 6);
}

// What saves killed before their rename left in the folder: only regular
// files of this writer's naming that belong to this user, and only stale
// ones. Nothing here may fail the save that has just succeeded.
void RemoveStaleTemporaries(const std::string& folder, std::string_view saved) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with('.') || !name.ends_with(TemporaryEnd))
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (IsStaleTemporary(name, saved, info.st_mtime, now))
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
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

std::string WriteRefusal(const std::string& path) {
    if (path.empty())
        return Reason(ENOENT);
    const std::string target = FinalPath(path);
    if (target.empty())
        return Reason(errno);
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0)
        return {};
    // A device or a pipe must not be replaced by a plain file (nor written
    // to: a pipe would block).
    if (S_ISDIR(info.st_mode))
        return Reason(EISDIR);
    if (!S_ISREG(info.st_mode))
        return "Not a regular file";
    // The rename would replace a file its owner made read-only (and root
    // may write anything): the owner's write bit decides for the owner.
    const bool writable = info.st_uid == ::geteuid() ? (info.st_mode & S_IWUSR) != 0
                                                     : ::access(target.c_str(), W_OK) == 0;
    if (!writable)
        return "Existing file " + path + " is not writable";
    return {};
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
    if (std::string refusal = WriteRefusal(path); !refusal.empty())
        return refusal;
    const std::string target = FinalPath(path);

    // A new file gets 0666 less the umask.
    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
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
    RemoveStaleTemporaries(FolderOf(target), BaseOf(target));
    return {};
}

} // namespace pelmora

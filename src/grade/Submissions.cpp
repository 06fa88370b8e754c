// SPDX-License-Identifier: GPL-3.0-or-later
#include "grade/Submissions.h"

#include "files/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora::grade {

namespace {

// Turns a class folder into a sorted list of submissions, holding either a program's text or the
// reason it was refused. FindSubmissions lists the folder, tells entries apart with lstat and
// sends program files through ReadSubmission, going one level down into subfolders. Trouble with
// one entry becomes a Refusal on that entry, so the rest of the class is still gathered, while
// failing to list the class folder itself ends the search through error.
bool IsProgramName(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return false;
    }
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "asm" || ext == "txt" || ext == "8085";
}

std::string Stem(const std::string& name) {
    // The last dot counts, so "ann.lab3.asm" gives "ann.lab3"; a name whose last dot comes first,
    // such as ".asm", is kept whole.
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The names in a folder, sorted; empty with error set when it cannot be read.
std::vector<std::string> List(const std::string& folder, std::string& error) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        error = std::strerror(errno);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    // readdir gives names in no set order; sorting keeps the result the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// A program is text: a NUL byte, or many control bytes, mark a binary file.
bool LooksBinary(const std::string& text) {
    std::size_t control = 0;
    for (const unsigned char c : text) {
        if (c == 0) {
            return true;
        }
        // Bytes of 0x80 and up are not counted, so accented letters in a program's comments do not
        // make it binary.
        control += c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f' ? 1 : 0;
    }
    // Of 100 bytes, 5 control bytes give 100 > 100 and pass; 6 give 120 > 100 and do not.
    return control * 20 > text.size(); // over 5 per cent
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

std::string ReadSubmission(const std::string& path, std::string& text) {
    // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a link. O_NONBLOCK
    // keeps a pipe without a writer from blocking the open; the type check below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ELOOP ? "a symbolic link, not followed"
                              : std::string("cannot be read: ") + std::strerror(errno);
    }
    struct stat info {};
    std::string refusal;
    // Type and size come from the open descriptor, so they belong to the file being read even if
    // the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        refusal = std::string("cannot be read: ") + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        refusal = "not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > MaxFileBytes) {
        refusal = "too large (over 4 MiB)";
    } else {
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            // read may give fewer bytes than asked for, so done advances until the size fstat saw
            // is reached. A file that has shrunk gives 0 and is refused; bytes added since are not
            // read.
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                refusal = n < 0 ? std::string("cannot be read: ") + std::strerror(errno)
                                : "changed while it was read";
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    if (refusal.empty() && text.find_first_not_of(" \t\r\n") == std::string::npos) {
        refusal = "empty";
    } else if (refusal.empty() && LooksBinary(text)) {
        refusal = "a binary file, not a program text";
    }
    // Once the file is open, a refusal leaves text empty, so no half-read content reaches the
    // caller.
    if (!refusal.empty()) {
        text.clear();
    }
    return refusal;
}

std::vector<Submission> FindSubmissions(const std::string& folder, const std::string& skip,
                                        std::string& error) {
    std::vector<Submission> found;
    const std::vector<std::string> names = List(folder, error);
    // List does not clear error on success, so the caller must pass it in empty.
    if (!error.empty()) {
        return found;
    }
    struct stat skipInfo {};
    const bool skipKnown = !skip.empty() && ::lstat(skip.c_str(), &skipInfo) == 0;

    auto add = [&found](std::string student, std::string file, std::string path) {
        Submission s{std::move(student), std::move(file), std::move(path), {}, {}};
        s.Refusal = ReadSubmission(s.Path, s.Text);
        found.push_back(std::move(s));
    };
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            continue; // gone since it was listed
        }
        if (skipKnown && SameFile(info, skipInfo)) {
            continue;
        }
        if (S_ISLNK(info.st_mode)) {
            // A link without a dot may stand for a student's folder, so it is reported too; one
            // like "notes.pdf" is passed over.
            if (IsProgramName(name) || name.find('.') == std::string::npos) {
                found.push_back({Stem(name), name, path, "a symbolic link, not followed", {}});
            }
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            if (IsProgramName(name)) {
                add(Stem(name), name, path);
            }
            continue;
        }
        // A student's folder: its programs, one level deep.
        std::string listError;
        const std::vector<std::string> inner = List(path, listError);
        if (!listError.empty()) {
            found.push_back({name, name + "/", path, "cannot be read: " + listError, {}});
            continue;
        }
        bool any = false;
        for (const std::string& file : inner) {
            if (!IsProgramName(file)) {
                continue;
            }
            // Set before the file is read, so a folder whose one program is refused shows that
            // refusal and not a missing program.
            any = true;
            add(name, name + "/" + file, path + "/" + file);
        }
        if (!any) {
            found.push_back({name, name + "/", path, "no program file (.asm, .txt, .8085)", {}});
        }
    }
    return found;
}

} // namespace pelmora::grade

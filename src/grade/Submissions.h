// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The programs of a class in one folder: each *.asm, *.txt or *.8085 file
// is a student's, and each subfolder one student's with the programs in it.

#include <string>
#include <vector>

namespace pelmora::grade {

struct Submission {
    std::string Student; // the file's name without its extension, or the subfolder's
    std::string File;    // relative to the class folder: "ann.asm", "bob/lab3.asm"
    std::string Path;    // as opened
    // Why it cannot be checked ("a symbolic link, not followed"); empty
    // when Text holds the program.
    std::string Refusal;
    std::string Text;
};

// Every submission in folder, sorted by student and file, each read (or
// refused) as it is found. Symbolic links are never followed, a file that
// is no regular file, empty, binary or over 4 MiB is refused, and skip (the
// output folder, when it lies inside) is passed over. Empty when folder
// cannot be listed; error then says why.
std::vector<Submission> FindSubmissions(const std::string& folder, const std::string& skip,
                                        std::string& error);

// Reads one file without following a link, without waiting on a pipe, at
// most MaxFileBytes; the refusal when it is no program text.
std::string ReadSubmission(const std::string& path, std::string& text);

} // namespace pelmora::grade

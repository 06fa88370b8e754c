// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/SettingsFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace pelmora {
namespace {

namespace fs = std::filesystem;

using Paths = std::vector<std::string>;

// Covers the two steps before settings are read: working out which files Qt would consult, and
// refusing those that should not be opened. The path tests pass the environment values as
// arguments, so the process's own environment plays no part. The refusal tests build real files in
// a temporary folder and expect an empty string when all is well.
TEST(SettingsFiles, PathsFollowTheEnvironmentAsQtReadsIt) {
    const Paths system = {"/etc/xdg/Pelmora/Pelmora.conf", "/etc/xdg/Pelmora.conf",
                          "/etc/xdg/QtProject.conf"};
    // The trailing slash of "/cfg/" must not be doubled in the paths, and the user's files come
    // before the system's.
    Paths expected = {"/cfg/Pelmora/Pelmora.conf", "/cfg/Pelmora.conf", "/cfg/QtProject.conf"};
    expected.insert(expected.end(), system.begin(), system.end());
    EXPECT_EQ(SettingsFilePaths("/cfg/", "/home/u", nullptr), expected);

    // A relative XDG_CONFIG_HOME is ignored, as Qt does; the system folders
    // are read once each, relative ones never.
    expected = {"/home/u/.config/Pelmora/Pelmora.conf", "/home/u/.config/Pelmora.conf",
                "/home/u/.config/QtProject.conf"};
    expected.insert(expected.end(), system.begin(), system.end());
    expected.insert(expected.end(), {"/opt/x/Pelmora/Pelmora.conf", "/opt/x/Pelmora.conf",
                                     "/opt/x/QtProject.conf"});
    // Of the four entries, "rel" and the empty one drop out. Three paths each for the home folder,
    // /etc/xdg and /opt/x remain, nine in all.
    EXPECT_EQ(SettingsFilePaths("cfg", "/home/u", "/etc/xdg:rel::/opt/x"), expected);
    EXPECT_EQ(SettingsFilePaths(nullptr, nullptr, nullptr), system);
}

TEST(SettingsFiles, OnlyRegularFilesOfSaneSizeAreRead) {
    // A writable array, since mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/pelmora-settings-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path good = dir / "good.conf", fifo = dir / "fifo.conf", huge = dir / "huge.conf";
    std::ofstream(good) << "[Window]\n";
    // Opening a fifo for reading blocks until a writer appears, so a check that simply opened the
    // file would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(huge).close();
    fs::resize_file(huge, MaxSettingsBytes + 1);
    fs::create_symlink(fifo, dir / "link.conf");

    // A missing file is no reason to refuse; the list goes on to the next path.
    EXPECT_EQ(SettingsFileRefusal({(dir / "missing.conf").string(), good.string()}), "");
    EXPECT_EQ(SettingsFileRefusal({good.string(), fifo.string()}),
              "The settings file " + fifo.string() + " is not a regular file");
    EXPECT_EQ(SettingsFileRefusal({(dir / "link.conf").string()}),
              "The settings file " + (dir / "link.conf").string() + " is not a regular file");
    EXPECT_EQ(SettingsFileRefusal({dir.string()}),
              "The settings file " + dir.string() + " is not a regular file");
    EXPECT_EQ(SettingsFileRefusal({huge.string()}),
              "The settings file " + huge.string() + " is too large");
    // The limit itself is still allowed; only one byte more is refused.
    fs::resize_file(huge, MaxSettingsBytes);
    EXPECT_EQ(SettingsFileRefusal({huge.string()}), "");
    fs::remove_all(dir);
}

} // namespace
} // namespace pelmora

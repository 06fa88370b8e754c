// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SaveFile.h"

#include "support/DiskFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace pelmora {
namespace {

// Saves through SaveFileAtomically and then looks at the disk: an empty string means success,
// other text is the reason for the failure. After each refusal the tests compare the old bytes and
// mostly the folder listing too, so both a damaged file and a leftover temporary would show. A
// file that cannot be opened reads as "<missing>", which keeps it distinct from an empty one.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Hidden entries are included because the writer's temporaries start with a dot. QDir sorts by
// name by default, so expected lists are written in that order.
QStringList Names(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(SaveFile, WritesNewFilesAndReplacesOldOnes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prog.asm"));
    EXPECT_EQ(SaveFileAtomically(path, QByteArray("a longer first text")), QString());
    // The length 9 is needed because the text holds a null byte: 3 + 2 + 1 + 3. Being shorter than
    // the first text, it would also reveal an old tail left behind.
    EXPECT_EQ(SaveFileAtomically(path, QByteArray("NOP\r\n\0HLT", 9)), QString());
    EXPECT_EQ(Contents(path), QByteArray("NOP\r\n\0HLT", 9));
    EXPECT_EQ(Names(dir.path()), QStringList{QStringLiteral("prog.asm")});
}

TEST(SaveFile, FailuresLeaveTheOldFileByteForByte) {
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old.dat"));
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("; old data\r\n");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.dat")));
    struct Case {
        const char* Name;
        QString Path;
        QString Reason;
        bool Limit = false; // writes fail on flush, as on a full disk
    };
    const Case cases[] = {
        {"flush refused", old, QStringLiteral("File too large"), true},
        {"a folder", dir.filePath(QStringLiteral("folder.dat")), QStringLiteral("Is a directory")},
        {"a device", QStringLiteral("/dev/null"), QStringLiteral("Not a regular file")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The limit is in force only while the optional holds a value, so the other cases run
        // without it.
        std::optional<testing::FileSizeLimit> limit;
        if (c.Limit)
            limit.emplace(0);
        EXPECT_EQ(SaveFileAtomically(c.Path, QByteArray("; new data that is longer\r\n")),
                  c.Reason);
        // Lifted before the checks so that they run under normal conditions; on an empty optional
        // this does nothing.
        limit.reset();
        EXPECT_EQ(Contents(old), QByteArray("; old data\r\n"));
        EXPECT_EQ(Names(dir.path()),
                  (QStringList{QStringLiteral("folder.dat"), QStringLiteral("old.dat")}));
    }
    // A missing folder is refused with the system's reason too.
    EXPECT_FALSE(SaveFileAtomically(dir.filePath(QStringLiteral("absent/x.dat")), "x").isEmpty());
    // The device case must not have removed or renamed the device itself.
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists());
}

TEST(SaveFile, RefusesAReadOnlyFileAndSyncsThroughTheCoresWriter) {
    QTemporaryDir dir;
    const QString locked = dir.filePath(QStringLiteral("locked.asm"));
    {
        QFile file(locked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("HLT");
    }
    // A rename needs write permission on the folder, not on the file it replaces, so the refusal
    // has to come from looking at the file's own permissions.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    EXPECT_EQ(SaveFileAtomically(locked, "NOP"),
              QStringLiteral("Existing file %1 is not writable").arg(locked));
    EXPECT_EQ(Contents(locked), QByteArray("HLT"));

    // A stale temporary of the writer's naming goes with the next save.
    const QString stale = dir.filePath(QStringLiteral(".prog.asm.pelmora-999999999-1.tmp"));
    {
        QFile file(stale);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(SaveFileAtomically(dir.filePath(QStringLiteral("prog.asm")), "NOP"), QString());
    EXPECT_EQ(Names(dir.path()),
              (QStringList{QStringLiteral("locked.asm"), QStringLiteral("prog.asm")}));
}

TEST(SaveFile, FullDiskLeavesTheOldFile) {
    const testing::FullDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << disk.SkipReason();
    const QString old = QString::fromStdString(disk.Path()) + QStringLiteral("/old.asm");
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("MVI A,05\r\nHLT");
    }
    // The disk is filled only after the old file has been written and closed, or that write would
    // fail too.
    ASSERT_TRUE(disk.Fill());
    // The new text is exactly as long as the old, so the error comes from needing room for a
    // second copy, not from growth.
    EXPECT_EQ(SaveFileAtomically(old, "MVI A,06\r\nHLT"),
              QStringLiteral("No space left on device"));
    EXPECT_EQ(Contents(old), QByteArray("MVI A,05\r\nHLT"));
    EXPECT_EQ(Names(QString::fromStdString(disk.Path())),
              (QStringList{QStringLiteral("filler"), QStringLiteral("old.asm")}));
}

} // namespace
} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/LoadDataCommand.h"

#include "support/ScriptedToolkit.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace pelmora {
namespace {

// Checks the command that asks for a data file and loads it into the machine, with a scripted
// toolkit in place of real dialogs. A test queues a path in FileAnswers, runs LoadDataFileCommand,
// then looks at its result, at memory and at the recorded Messages. An empty queue acts as a
// cancelled dialog. The result is true when bytes were loaded, and false on cancel, on a fault and
// for an empty file.
constexpr auto FormatMessage = "There was some problem with opening the data file. It is "
                               "probably not in the right format.";

class LoadDataCommand : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& content) {
        QString path = Dir.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. The file is flushed and closed when it goes out of scope, so the
        // content is on disk before the command opens it.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // GoogleTest builds a new fixture for each test, so folder, queue, messages and machine start
    // fresh; the folder and its files are deleted with it.
    QTemporaryDir Dir;
    testing::ScriptedToolkit Tk;
    FileDialogState Dialog;
    std::unique_ptr<MachineState> Machine = std::make_unique<MachineState>();
};

TEST_F(LoadDataCommand, LoadsTheChosenFile) {
    // The comment and the blank line store nothing, and the single digit 5 becomes the byte 05.
    Tk.FileAnswers.enqueue(Write("ok.dat", "; saved\r\n\r\n8000 : 3E 5 76 \r\n"));
    EXPECT_TRUE(LoadDataFileCommand(Tk, Dialog, *Machine));
    EXPECT_EQ(Machine->Memory[0x8000], 0x3E);
    EXPECT_EQ(Machine->Memory[0x8001], 0x05);
    EXPECT_EQ(Machine->Memory[0x8002], 0x76);
    EXPECT_TRUE(Tk.Messages.isEmpty());
}

TEST_F(LoadDataCommand, CancelDoesNothingEvenWithAnEarlierName) {
    // The dialog still holds the program opened before: it must not be loaded.
    Dialog.FileName = Write("program.asm", "8000: 12\r\n");
    EXPECT_FALSE(LoadDataFileCommand(Tk, Dialog, *Machine));
    EXPECT_EQ(Machine->Memory[0x8000], 0);
    EXPECT_TRUE(Tk.Messages.isEmpty());
}

TEST_F(LoadDataCommand, MissingFileNamesItInLowerCase) {
    // The capitals make the lower-casing visible; the message is expected to change the whole
    // path, not just the file name.
    const QString path = Dir.filePath(QStringLiteral("Missing.DAT"));
    Tk.FileAnswers.enqueue(path);
    EXPECT_FALSE(LoadDataFileCommand(Tk, Dialog, *Machine));
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Tk.Messages[0].Text, QStringLiteral("The file ") + path.toLower() +
                                       QStringLiteral(" does not exist. Please verify the path."));
    EXPECT_EQ(Tk.Messages[0].Title, QStringLiteral("Pelmora"));
    EXPECT_EQ(Tk.Messages[0].Icon, MsgIcon::None);
}

TEST_F(LoadDataCommand, FailureStoresNothingAndReportsTheFormat) {
    Machine->Memory[0x8000] = 0xEE;
    // 3 would fit at FFFF, but 4 would need address 10000, so the load fails although its first
    // line is good.
    Tk.FileAnswers.enqueue(Write("bad.dat", "8000: 1 2\r\nFFFF: 3 4"));
    // The fault is found before a byte is stored: memory stays as it was.
    EXPECT_FALSE(LoadDataFileCommand(Tk, Dialog, *Machine));
    EXPECT_EQ(Machine->Memory[0x8000], 0xEE);
    EXPECT_EQ(Machine->Memory[0x8001], 0);
    EXPECT_EQ(Machine->Memory[0xFFFF], 0);
    ASSERT_EQ(Tk.Messages.size(), 1);
    EXPECT_EQ(Tk.Messages[0].Text, QString::fromLatin1(FormatMessage));
    EXPECT_EQ(Tk.Messages[0].Title, QStringLiteral("Error!"));
    EXPECT_EQ(Tk.Messages[0].Icon, MsgIcon::None);
}

TEST_F(LoadDataCommand, FolderIsRefusedAsNoRegularFile) {
    Tk.FileAnswers.enqueue(Dir.path());
    EXPECT_FALSE(LoadDataFileCommand(Tk, Dialog, *Machine));
    // Here the path is expected as it was given, not in lower case as for a missing file.
    EXPECT_EQ(Tk.LastMessage(),
              QStringLiteral("The file ") + Dir.path() + QStringLiteral(" is not a regular file."));
}

TEST_F(LoadDataCommand, EmptyFileSucceedsWithoutChange) {
    Tk.FileAnswers.enqueue(Write("empty.dat", ""));
    // The result is the same as on cancel, and no message appears: an empty file is not reported
    // as a fault.
    EXPECT_FALSE(LoadDataFileCommand(Tk, Dialog, *Machine));
    EXPECT_TRUE(Tk.Messages.isEmpty());
}

} // namespace
} // namespace pelmora

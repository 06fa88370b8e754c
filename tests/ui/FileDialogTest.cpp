// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtToolkit.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pelmora {
namespace {

// Pins which default extension a save dialog adds, first on filter strings alone and then in a
// live chooser. Only the first pattern of a filter counts, and a wildcard or an empty filter gives
// no suffix. The fixture sets up a chooser through ConfigureFileDialog, enters a name, accepts it
// and returns the resulting file name.
TEST(FileDialog, FilterSuffixIsItsFirstPlainExtension) {
    for (const auto& [filter, suffix] :
         {std::pair<const char*, const char*>{"8085 programs (*.asm *.txt)", "asm"},
          {"Intel HEX (*.hex *.ihx)", "hex"},
          {"All files (*)", ""},
          {"Anything (*.*)", ""},
          {"", ""}})
        EXPECT_EQ(FilterSuffix(QString::fromLatin1(filter)), QString::fromLatin1(suffix)) << filter;
}

class SaveChooser : public ::testing::Test {
protected:
    // The chooser as the toolkit sets it up, with Qt's own widgets so that
    // the test can type into it and accept it without a modal loop.
    QString Accept(const QString& typed, const QString& filter = {}) {
        QFileDialog chooser;
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        FileDialogState state;
        state.InitialFolder = Folder.path();
        state.Filters = {QStringLiteral("8085 programs (*.asm *.txt)"),
                         QStringLiteral("All files (*)")};
        state.Title = QStringLiteral("Export Listing");
        ConfigureFileDialog(chooser, state);
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Export Listing"));
        EXPECT_EQ(QDir(chooser.directory()).canonicalPath(), QDir(Folder.path()).canonicalPath());
        // The filter has to be switched before the name is accepted: under "All files (*)" the
        // name add2 stays add2 instead of becoming add2.asm.
        if (!filter.isEmpty()) {
            chooser.selectNameFilter(filter);
            Q_EMIT chooser.filterSelected(filter); // as the user's choice sends it
        }
        chooser.selectFile(typed);
        // accept is a protected slot of QFileDialog, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(&chooser, "accept");
        return QFileInfo(chooser.selectedFiles().value(0)).fileName();
    }
    // No test writes into this folder, so an accepted name meets no existing file and raises no
    // overwrite question.
    QTemporaryDir Folder;
};

TEST_F(SaveChooser, AddsTheProgramsExtensionOnlyToANameWithout) {
    EXPECT_EQ(Accept(QStringLiteral("add2")), QStringLiteral("add2.asm"));
    EXPECT_EQ(Accept(QStringLiteral("add2.txt")), QStringLiteral("add2.txt"));
    EXPECT_EQ(Accept(QStringLiteral("add2"), QStringLiteral("All files (*)")),
              QStringLiteral("add2"));
}

} // namespace
} // namespace pelmora

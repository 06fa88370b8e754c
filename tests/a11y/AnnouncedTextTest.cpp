// SPDX-License-Identifier: GPL-3.0-or-later
#include "a11y/Walk.h"
#include "app/CommandButton.h"
#include "app/MainWindow.h"
#include "app/WindowFixture.h"
#include "control/Simulator.h"
#include "control/TimingReport.h"
#include "editor/SourceEditor.h"
#include "panel/ByteEditor.h"
#include "panel/MemoryPanel.h"
#include "ui/QtToolkit.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <functional>

namespace pelmora::testing {
namespace {

using AnnouncedTextTest = WindowTest;

// Column headers as a screen reader reads them, left to right.
QStringList ColumnHeaders(QAccessibleInterface* table) {
    QStringList headers;
    // The table's children include more than headers, so they are picked by role. The result keeps
    // the order in which the table lists its children.
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* child = table->child(i);
        if (child && child->role() == QAccessible::ColumnHeader)
            headers << child->text(QAccessible::Name);
    }
    return headers;
}

TEST_F(AnnouncedTextTest, GridCellReadsItsAddressAndTheEditedValue) {
    MainWindow& w = Open();
    QTableView* grid = Control<QTableView>(w, "grdRAM");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Memory grid"));
    // Three pairs of address and data, then the ports: data stands in the odd columns, which the
    // cell indexes below rely on.
    EXPECT_EQ(ColumnHeaders(table),
              (QStringList{"Address 8000", "Data 8000", "Address 9000", "Data 9000", "Address 9100",
                           "Data 9100", "IO Port", "Port data"}));

    // Edit 8000 by the keys: open its cell, type 3E, move down to commit.
    grid->setCurrentIndex(w.MemoryFrame().Model().index(0, 1));
    ASSERT_TRUE(Control<QLineEdit>(w, "txtEdit")->hasFocus());
    // Typed in lower case on purpose: the cell must read it back as 3E.
    QTest::keyClicks(Control<QLineEdit>(w, "txtEdit"), QStringLiteral("3e"));
    QTest::keyClick(Control<QLineEdit>(w, "txtEdit"), Qt::Key_Down);
    // Read from the machine itself, so the value is known to have left the editor and not just to
    // show in the grid.
    EXPECT_EQ(Machine().Memory[0x8000], 0x3E);

    // The data cell's name holds address and value together, so it makes sense without the cell
    // beside it; the address cell reads as its address alone.
    QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("8000: 3E"));
    EXPECT_EQ(table->tableInterface()->cellAt(0, 0)->text(QAccessible::Name),
              QStringLiteral("8000"));

    // A port byte, and a new column's header.
    grid->setCurrentIndex(w.MemoryFrame().Model().index(0x10, 7));
    QTest::keyClicks(Control<QLineEdit>(w, "txtEdit"), QStringLiteral("A5"));
    // Up commits the byte just as Down did above.
    QTest::keyClick(Control<QLineEdit>(w, "txtEdit"), Qt::Key_Up);
    EXPECT_EQ(table->tableInterface()->cellAt(0x10, 7)->text(QAccessible::Name),
              QStringLiteral("Port 10: A5"));
    // The answer must be queued before the click, since the prompt is answered from this queue
    // while the click is being handled.
    Tk.InputAnswers.enqueue(QStringLiteral("a000"));
    Control<QPushButton>(w, "cmdAdd")->click();
    // Entries 6 and 7 are where the port columns stood until now, so this checks the place of the
    // new pair as well as its headers.
    EXPECT_EQ(ColumnHeaders(table).mid(6, 2), (QStringList{"Address A000", "Data A000"}));
}

// Runs `act` on the modal dialog that `open` shows, then returns. A dialog
// that never comes is closed by the watchdog and fails the test.
void WithModalDialog(const std::function<void()>& open, const std::function<void(QDialog*)>& act) {
    bool seen = false;
    // Counts the ticks that do not run act. At 10 ms a tick, the limit of 500 is about five
    // seconds; after that an open dialog is rejected, so that open() can return.
    int ticks = 0;
    // A modal dialog keeps open() from returning until it closes, so act can't simply follow the
    // call. The timer goes on firing in the dialog's own event loop and runs act from there.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible() && !seen) {
            // Set before act is called, so that no later tick runs it a second time.
            seen = true;
            act(dialog);
        } else if (++ticks > 500 && dialog) {
            // The action did not close it (or it never came): close it.
            dialog->reject();
        }
    });
    poll.start();
    open();
    poll.stop();
    EXPECT_TRUE(seen) << "no modal dialog was shown";
}

// Presses a push button of the dialog through its accessible action, as a
// screen reader user would.
bool PressThroughAccessibility(QAccessibleInterface* dialog, const QString& name) {
    // Searches depth first, since a dialog's buttons may lie several levels down, inside a button
    // box for instance. Role and exact name must both match, and the child must offer actions.
    for (int i = 0; i < dialog->childCount(); ++i) {
        QAccessibleInterface* child = dialog->child(i);
        if (!child)
            continue;
        if (child->role() == QAccessible::Button && child->text(QAccessible::Name) == name &&
            child->actionInterface()) {
            child->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // The press may close the dialog, so the search ends at once and does not touch the
            // tree again.
            return true;
        }
        if (PressThroughAccessibility(child, name))
            return true;
    }
    return false;
}

TEST(AnnouncedMessages, TimingReportIsReadFromTheMessageBox) {
    const QString report = QString::fromStdString(TimingReport{12}.Text());
    // Without this an empty report would match an empty description further down, and the test
    // would prove nothing.
    ASSERT_TRUE(report.startsWith(QLatin1String("End of code encountered.")));

    QtToolkit toolkit;
    QStringList texts;
    // This and the values below are ones the checks at the end reject, so they can't pass unless
    // the box was really read and pressed.
    QAccessible::Role role = QAccessible::NoRole;
    QString description;
    bool pressed = false;
    MsgResult result = MsgResult::Cancel;
    WithModalDialog([&] { result = toolkit.MessageBox(report, MsgButtons::Ok, MsgIcon::None, {}); },
                    [&](QDialog* box) {
                        // The interface is of use only while the box exists, so everything is
                        // copied into the locals here and checked after the box has closed.
                        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
                        // A failed ASSERT leaves only this lambda, not the test. The box then
                        // stays open until the watchdog rejects it.
                        ASSERT_NE(iface, nullptr);
                        role = iface->role();
                        description = iface->text(QAccessible::Description);
                        texts = SpokenTexts(iface);
                        // Comes last, because OK closes the box that the lines above read.
                        pressed = PressThroughAccessibility(iface, QStringLiteral("OK"));
                    });
    EXPECT_TRUE(role == QAccessible::Dialog || role == QAccessible::AlertMessage);
    EXPECT_EQ(description, report);
    // The message's own label carries the text as well.
    EXPECT_GE(texts.count(report), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Pelmora"))) << "the title, for an untitled box";
    EXPECT_TRUE(pressed);
    EXPECT_EQ(result, MsgResult::Ok);
}

// The report a finished Run shows, read from the real message box.
TEST(AnnouncedMessages, RunReportsThroughTheMessageBoxText) {
    // Drops whatever an earlier run stored under these names before the window is built.
    QSettings(QStringLiteral("Pelmora"), QStringLiteral("Pelmora")).clear();
    const QLocale before;
    // The expected text has "3.9" with a point; under a default locale with a decimal comma the
    // number could be written differently. The previous default is put back at the end.
    QLocale::setDefault(QLocale::c());
    // Declared before the window, as is the toolkit, so both outlive it: the window is built on
    // references to them.
    auto sim = std::make_unique<Simulator>();
    QtToolkit toolkit;
    MainWindow w(*sim, toolkit);
    w.show();
    Control<SourceEditor>(w, "txtCode")->SetText("MVI A,05\r\nHLT");
    w.AssembleCode();
    // Clicking a disabled button does nothing, so no report would ever come; better to stop here.
    ASSERT_TRUE(Control<CommandButton>(w, "cmdRun")->isEnabled());

    QString description;
    // The click returns only after the report has been closed, so by the end of this call the run
    // is over.
    WithModalDialog([&] { Control<CommandButton>(w, "cmdRun")->click(); },
                    [&](QDialog* box) {
                        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
                        ASSERT_NE(iface, nullptr);
                        description = iface->text(QAccessible::Description);
                        PressThroughAccessibility(iface, QStringLiteral("OK"));
                    });
    // MVI A takes 7 T-states and HLT 5, which makes the 12 reported.
    EXPECT_EQ(description, QStringLiteral("End of code encountered. The program would take 3.9 "
                                          "microsec on 8085 (12 T-States)"));
    EXPECT_EQ(sim->Machine.PC, 0x8000); // reset after the report
    QLocale::setDefault(before);
}

// The prompt is split at its first line break: the first line becomes the answer field's name, the
// rest its description, while the dialog itself is described by the whole prompt.
TEST(AnnouncedMessages, InputBoxNamesItsAnswerByThePrompt) {
    QtToolkit toolkit;
    QString name;
    QString description;
    QString dialogDescription;
    QString answer;
    WithModalDialog(
        [&] {
            answer = toolkit.InputBox(
                QStringLiteral("Enter a starting address. Your options are:\r\n8000, 9000"),
                QStringLiteral("Add Column"), {});
        },
        [&](QDialog* box) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
            ASSERT_NE(iface, nullptr);
            dialogDescription = iface->text(QAccessible::Description);
            // The field is reached in two ways: through its accessible interface for what is
            // spoken, and as a widget below for typing.
            QAccessibleInterface* edit = FindRole(iface, QAccessible::EditableText);
            ASSERT_NE(edit, nullptr);
            name = edit->text(QAccessible::Name);
            description = edit->text(QAccessible::Description);
            auto* line = box->findChild<QLineEdit*>();
            ASSERT_NE(line, nullptr);
            QTest::keyClicks(line, QStringLiteral("9000"));
            PressThroughAccessibility(iface, QStringLiteral("OK"));
        });
    EXPECT_EQ(name, QStringLiteral("Enter a starting address. Your options are:"));
    EXPECT_EQ(description, QStringLiteral("8000, 9000"));
    // The prompt was passed with a carriage return and line feed; the description has a plain line
    // feed.
    EXPECT_EQ(dialogDescription,
              QStringLiteral("Enter a starting address. Your options are:\n8000, 9000"));
    EXPECT_EQ(answer, QStringLiteral("9000"));
}

} // namespace
} // namespace pelmora::testing

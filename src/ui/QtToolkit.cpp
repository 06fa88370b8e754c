// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtToolkit.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace pelmora {

namespace {

// Runs the modal dialogs and system calls behind the Toolkit interface with Qt's own classes. Each
// dialog lives on the stack under DialogParent, blocks in exec, and has its outcome turned into
// the interface's plain return value. Open and save share one path: RunFileDialog lets
// ConfigureFileDialog fill the chooser from the FileDialogState, then writes the chosen name back
// into that state only on acceptance, so the next use of the same state starts from that file.
QString TitleOrAppName(const QString& title) {
    return title.isEmpty() ? QStringLiteral("Pelmora") : title;
}

// The last file name wins over the initial folder, so the result may name a file or a folder;
// ConfigureFileDialog tells them apart.
QString StartFolder(const FileDialogState& dialog) {
    if (!dialog.FileName.isEmpty())
        return dialog.FileName;
    return dialog.InitialFolder;
}

bool RunFileDialog(QWidget* parent, FileDialogState& dialog, QFileDialog::AcceptMode mode) {
    QFileDialog chooser(parent);
    chooser.setObjectName(QStringLiteral("fileDialog"));
    // Set before ConfigureFileDialog runs, which reads the accept mode to decide whether a default
    // suffix is wanted.
    chooser.setAcceptMode(mode);
    // A save may name a file that does not exist yet; an open must pick one that does.
    chooser.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                        : QFileDialog::ExistingFile);
    ConfigureFileDialog(chooser, dialog);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return false;
    const QString chosen = chooser.selectedFiles().constFirst();
    if (chosen.isEmpty())
        return false;
    dialog.FileName = chosen;
    return true;
}

} // namespace

// Takes the text between the first parentheses, or the whole filter when there are none, and looks
// at its first blank-separated pattern only. "8085 programs (*.asm *.txt)" becomes "*.asm *.txt",
// then "*.asm", then "asm". A double extension such as "*.tar.gz" gives nothing, because its inner
// dot is neither letter nor digit.
QString FilterSuffix(const QString& filter) {
    const qsizetype open = filter.indexOf(QLatin1Char('('));
    const qsizetype close = filter.indexOf(QLatin1Char(')'), open + 1);
    const QString patterns =
        open < 0 || close < 0 ? filter : filter.mid(open + 1, close - open - 1);
    const QString first = patterns.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (!first.startsWith(QLatin1String("*.")))
        return {};
    QString suffix = first.mid(2);
    // Only a plain extension: "*.*" or "*.h?x" are patterns, not names.
    for (const QChar c : suffix)
        if (!c.isLetterOrNumber())
            return {};
    return suffix;
}

void ConfigureFileDialog(QFileDialog& chooser, const FileDialogState& dialog) {
    if (!dialog.Title.isEmpty())
        chooser.setWindowTitle(dialog.Title);
    if (!dialog.Filters.isEmpty())
        chooser.setNameFilters(dialog.Filters);
    const QString start = StartFolder(dialog);
    const QFileInfo startInfo(start);
    // An existing folder is opened as it is. Anything else counts as a file, whether or not it
    // exists: "/home/u/add2.asm" opens "/home/u" with "add2.asm" filled in.
    if (!start.isEmpty() && startInfo.isDir()) {
        chooser.setDirectory(start);
    } else if (!start.isEmpty()) {
        chooser.setDirectory(startInfo.absolutePath());
        chooser.selectFile(startInfo.fileName());
    }
    if (chooser.acceptMode() != QFileDialog::AcceptSave)
        return;
    auto follow = [&chooser](const QString& filter) {
        chooser.setDefaultSuffix(FilterSuffix(filter));
    };
    // filterSelected reports only later choices, so the first filter's suffix is set by hand here.
    // With no filters, value(0) yields an empty string and no suffix is added.
    follow(dialog.Filters.value(0));
    QObject::connect(&chooser, &QFileDialog::filterSelected, &chooser, follow);
}

MsgResult QtToolkit::MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                const QString& title) {
    QMessageBox box(DialogParent);
    box.setObjectName(QStringLiteral("msgBox"));
    box.setWindowTitle(TitleOrAppName(title));
    box.setText(text);
    // The box itself carries the message too, so a screen reader that
    // announces only the dialog still reads it.
    box.setAccessibleName(TitleOrAppName(title));
    box.setAccessibleDescription(text);
    switch (icon) {
    case MsgIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MsgIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    if (buttons == MsgButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        // Escape and the window's close button count as Cancel, so a dismissed question is never
        // taken for Yes or No.
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    case QMessageBox::Cancel:
        return MsgResult::Cancel;
    // Ok arrives here too; the set of buttons decides which answer an unlisted result stands for.
    default:
        return buttons == MsgButtons::YesNoCancel ? MsgResult::Cancel : MsgResult::Ok;
    }
}

QString QtToolkit::InputBox(const QString& prompt, const QString& title,
                            const QString& defaultText) {
    QString shown = prompt;
    // Bare newlines let the section calls below split the prompt without leaving a carriage return
    // at the end of the name.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QInputDialog box(DialogParent);
    box.setObjectName(QStringLiteral("inputBox"));
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(TitleOrAppName(title));
    box.setLabelText(shown);
    box.setTextValue(defaultText);
    box.setAccessibleName(TitleOrAppName(title));
    box.setAccessibleDescription(shown);
    // The answer box is named by the prompt's first line ("Enter starting
    // address"), the rest (the column list) is its description.
    if (auto* answer = box.findChild<QLineEdit*>()) {
        answer->setObjectName(QStringLiteral("inputAnswer"));
        // Section 0 to 0 is the first line and section 1 onwards is the rest, so a one-line prompt
        // leaves the description empty.
        answer->setAccessibleName(shown.section(QLatin1Char('\n'), 0, 0));
        answer->setAccessibleDescription(shown.section(QLatin1Char('\n'), 1));
    }
    // Accepting an empty box also gives empty text, so callers cannot tell that from Cancel by the
    // text.
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

bool QtToolkit::ShowOpen(FileDialogState& dialog) {
    return RunFileDialog(DialogParent, dialog, QFileDialog::AcceptOpen);
}

bool QtToolkit::ShowSave(FileDialogState& dialog) {
    // The system's chooser asks before replacing a file; users expect that on Linux.
    return RunFileDialog(DialogParent, dialog, QFileDialog::AcceptSave);
}

bool QtToolkit::ShowPrint(QPrinter& printer) {
    // The dialog stores the user's choices in printer; drawing the pages is left to the caller
    // after a true result.
    QPrintDialog dialog(&printer, DialogParent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    return dialog.exec() == QDialog::Accepted;
}

void QtToolkit::ShowPrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
    QPrintPreviewDialog preview(&printer, DialogParent);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    // The preview asks for a repaint whenever its pages must be laid out again, so paint can run
    // several times and has to draw the whole document each time. Holding it by reference works
    // because exec blocks until the preview closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* p) { paint(*p); });
    preview.exec();
}

void QtToolkit::ProcessEvents() {
    QApplication::processEvents();
}

bool QtToolkit::StartProgram(const QString& program, const QStringList& arguments) {
    // The started program is detached and outlives this one; the arguments go to it as a list,
    // with no shell to split them.
    return QProcess::startDetached(program, arguments);
}

QString QtToolkit::FindProgram(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

bool QtToolkit::OpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

QString QtToolkit::Now() {
    // Apart, since some formats put blanks inside the date ("18 Dec 2026").
    const QLocale locale = QLocale::system();
    // Read once, so that date and time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char('\t') +
           locale.toString(now.time(), QLocale::ShortFormat);
}

void QtToolkit::Quit() {
    // The windows get their close events first, while the event loop has not yet been told to end.
    QApplication::closeAllWindows();
    QApplication::quit();
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SourceFileCommands.h"

#include "editor/SourceEditor.h"
#include "editor/core/SourceText.h"
#include "files/FileRead.h"
#include "ui/DialogFolder.h"
#include "ui/SaveFile.h"
#include "ui/Toolkit.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

namespace pelmora {

// Runs the file and clipboard commands of the source editor around two pieces of state, the
// current file name and the changed mark. The editor's TextEdited signal sets the mark, even when
// the commands here replace the text, so they clear it after the replacement. Reading goes through
// ReadIntoEditor and writing through WriteTo; both report failure, and a file's path becomes the
// current name only once they have succeeded. AskToSave stands in front of New, Open and CanClose,
// while OpenFile and OpenCopy leave that question to their caller.
SourceFileCommands::SourceFileCommands(SourceEditor& editor, Toolkit& toolkit,
                                       FileDialogState& dialog, QObject* parent)
    : QObject(parent), Editor(editor), Tk(toolkit), Dialog(dialog) {
    connect(&Editor, &SourceEditor::TextEdited, this, &SourceFileCommands::OnTextChanged);
}

QString SourceFileCommands::Caption() const {
    return QStringLiteral("Pelmora - [") + FileName +
           (Changed ? QStringLiteral("*]") : QStringLiteral("]"));
}

void SourceFileCommands::WriteFileName() {
    Q_EMIT CaptionChanged(Caption());
}

void SourceFileCommands::OnTextChanged() {
    Changed = true;
    WriteFileName();
    Q_EMIT ProgramEdited();
}

// Callers need only test for Keep: it covers Cancel as well as a save that did not go through.
// With no changes it answers Discard without showing a box.
SourceFileCommands::Answer SourceFileCommands::AskToSave() {
    if (!Changed)
        return Answer::Discard;
    switch (Tk.MessageBox(QStringLiteral("Program has changed. Save changes?"),
                          MsgButtons::YesNoCancel, MsgIcon::Question, QStringLiteral("Save?"))) {
    case MsgResult::Yes:
        // For an untitled program Save leads to the Save As dialog, so cancelling that dialog also
        // ends in Keep.
        return Save() ? Answer::Saved : Answer::Keep;
    case MsgResult::No:
        return Answer::Discard;
    default:
        return Answer::Keep;
    }
}

bool SourceFileCommands::New() {
    if (AskToSave() == Answer::Keep)
        return false;
    // Set before SetText, which reaches OnTextChanged and so emits a caption while it runs; that
    // caption must not carry the old name.
    FileName = Untitled;
    Editor.SetText({});
    // After the text: emptying the editor marks the program changed.
    Changed = false;
    WriteFileName();
    return true;
}

bool SourceFileCommands::Open() {
    // Before the dialog, as New asks: unsaved edits are never lost unasked.
    if (AskToSave() == Answer::Keep)
        return false;
    Dialog.Filters = ProgramFilters;
    if (!Tk.ShowOpen(Dialog))
        return false;
    RememberDialogFolder(Dialog.FileName);
    return OpenFile(Dialog.FileName);
}

bool SourceFileCommands::OpenFile(const QString& path) {
    if (!ReadIntoEditor(path))
        return false;
    FileName = path;
    WriteFileName();
    Q_EMIT FileUsed(path);
    return true;
}

// Does not emit FileUsed, and with the name Untitled the next Save goes to SaveAs.
bool SourceFileCommands::OpenCopy(const QString& path) {
    if (!ReadIntoEditor(path))
        return false;
    FileName = Untitled;
    WriteFileName();
    return true;
}

bool SourceFileCommands::ReadIntoEditor(const QString& path) {
    const FileContents file = ReadWholeFile(QFile::encodeName(path).toStdString());
    if (file.Error != ReadError::None) {
        // A missing or unreadable file stays silent; a device, a pipe or a
        // huge file is named, since the user may not see why it failed.
        const std::string refusal = ReadErrorMessage(path.toStdString(), file);
        if (!refusal.empty())
            Tk.MessageBox(QString::fromStdString(refusal), MsgButtons::Ok, MsgIcon::Critical);
        return false;
    }
    // SetText raises TextEdited before it returns, so the mark has to be cleared after it. The
    // caption still shows the mark until the caller runs WriteFileName.
    Editor.SetText(ToCrLfText(file.Bytes));
    Changed = false;
    return true;
}

bool SourceFileCommands::MayReplaceProgram() {
    return AskToSave() != Answer::Keep;
}

bool SourceFileCommands::Save() {
    if (FileName == Untitled)
        return SaveAs();
    if (!WriteTo(FileName))
        return false;
    Changed = false;
    WriteFileName();
    Q_EMIT FileUsed(FileName);
    return true;
}

bool SourceFileCommands::SaveAs() {
    Dialog.Filters = ProgramFilters;
    if (!Tk.ShowSave(Dialog))
        return false;
    const QString path = Dialog.FileName;
    RememberDialogFolder(path);
    if (!WriteTo(path))
        return false;
    FileName = path;
    Changed = false;
    WriteFileName();
    Q_EMIT FileUsed(path);
    return true;
}

bool SourceFileCommands::WriteTo(const QString& path) {
    const std::string text = Editor.Text();
    // The length is passed along with the data, so a zero byte in the text does not cut the file
    // short. An empty reason means success.
    const QString reason =
        SaveFileAtomically(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    if (!reason.isEmpty()) {
        Tk.MessageBox(QStringLiteral("The program could not be saved to %1:\n%2")
                          .arg(QDir::toNativeSeparators(path), reason),
                      MsgButtons::Ok, MsgIcon::Critical);
    }
    return reason.isEmpty();
}

bool SourceFileCommands::EditorHasFocus() const {
    return Editor.hasFocus();
}

void SourceFileCommands::Copy() {
    QGuiApplication::clipboard()->setText(Editor.SelectedPlainText());
}

void SourceFileCommands::Cut() {
    Copy();
    if (Editor.textCursor().hasSelection())
        Editor.ReplaceSelection({});
}

void SourceFileCommands::Paste() {
    const QString text = QGuiApplication::clipboard()->text();
    // An empty clipboard pastes nothing rather than deleting the selection.
    if (!text.isEmpty())
        Editor.ReplaceSelection(text);
}

// The start comes first, since SetSelLength counts from the current selection start. Lengths count
// a line break as two: "a", a break and "b" give 4.
void SourceFileCommands::SelectAll() {
    Editor.SetSelStart(0);
    Editor.SetSelLength(Editor.TextLength());
}

bool SourceFileCommands::CanClose(bool sessionEnding) {
    // AskToSave stands on the left so that it runs even when the session is ending; the other way
    // round, || would skip the question and the save.
    return AskToSave() != Answer::Keep || sessionEnding;
}

} // namespace pelmora

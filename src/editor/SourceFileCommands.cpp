#include "editor/SourceFileCommands.h"

#include "editor/SourceEditor.h"
#include "editor/SourceText.h"
#include "panel/Toolkit.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

namespace pelmora {

SourceFileCommands::SourceFileCommands(SourceEditor& editor, Toolkit& toolkit,
                                       FileDialogState& dialog, QObject* parent)
    : QObject(parent), Editor(editor), Services(toolkit), Dialog(dialog) {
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

SourceFileCommands::Answer SourceFileCommands::AskToSave() {
    if (!Changed)
        return Answer::Discard;
    switch (Services.MessageBox(QStringLiteral("Program has changed. Save changes?"),
                                MsgButtons::YesNoCancel, MsgIcon::Question,
                                QStringLiteral("Save?"))) {
    case MsgResult::Yes:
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
    FileName = Untitled;
    Editor.SetText({});
    // After the text: emptying the editor marks the program changed.
    Changed = false;
    WriteFileName();
    return true;
}

bool SourceFileCommands::Open() {
    if (!Services.ShowOpen(Dialog))
        return false;
    const QString path = Dialog.FileName;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    Editor.SetText(ToCrLfText(std::string_view(bytes.constData(), bytes.size())));
    FileName = path;
    Changed = false;
    WriteFileName();
    return true;
}

bool SourceFileCommands::Save() {
    if (FileName == Untitled)
        return SaveAs();
    if (!WriteTo(FileName))
        return false;
    Changed = false;
    WriteFileName();
    return true;
}

bool SourceFileCommands::SaveAs() {
    if (!Services.ShowSave(Dialog))
        return false;
    const QString path = Dialog.FileName;
    if (!WriteTo(path))
        return false;
    FileName = path;
    Changed = false;
    WriteFileName();
    return true;
}

bool SourceFileCommands::WriteTo(const QString& path) {
    const std::string text = Editor.Text();
    // QSaveFile replaces the file only once everything is written, so a
    // failed save leaves the old file as it was.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written)
        written = file.write(text.data(), static_cast<qint64>(text.size())) ==
                  static_cast<qint64>(text.size());
    if (written)
        written = file.commit();
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        Services.MessageBox(QStringLiteral("The program could not be saved to %1:\n%2")
                                .arg(QDir::toNativeSeparators(path), reason),
                            MsgButtons::Ok, MsgIcon::Critical);
    }
    return written;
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

void SourceFileCommands::SelectAll() {
    Editor.SetSelStart(0);
    Editor.SetSelLength(Editor.TextLength());
}

bool SourceFileCommands::CanClose(bool sessionEnding) {
    return AskToSave() != Answer::Keep || sessionEnding;
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace pelmora {

class SourceEditor;
class Toolkit;
struct FileDialogState;

// The File and Edit commands of the source editor, the current file name
// and the changed mark. The main window owns one, connects its actions to
// the commands and shows CaptionChanged in its title bar.
class SourceFileCommands : public QObject {
    Q_OBJECT

public:
    // The name of a program that has no file yet.
    static inline const QString Untitled = QStringLiteral("Untitled");
    // What the Open and Save As dialogs offer to show.
    static inline const QStringList ProgramFilters = {QStringLiteral("8085 programs (*.asm *.txt)"),
                                                      QStringLiteral("All files (*)")};

    SourceFileCommands(SourceEditor& editor, Toolkit& toolkit, FileDialogState& dialog,
                       QObject* parent = nullptr);

    const QString& CurrentFileName() const { return FileName; }
    bool ProgramChanged() const { return Changed; }
    // "Pelmora - [name]", or "Pelmora - [name*]" when changed.
    QString Caption() const;
    // Emits CaptionChanged with the caption of the current name and mark.
    void WriteFileName();

    // Each returns whether it went through. New asks first when the program
    // has changed; Cancel, or a save after Yes that is cancelled or fails,
    // stops it with nothing changed.
    bool New();
    // Asks as New does before its dialog. A cancelled dialog or an
    // unreadable file changes nothing, silently; anything but a regular
    // file, or one over the size limit, is refused with a message.
    bool Open();
    // Save of an untitled program is Save As. A write that fails shows a
    // message naming the file and the reason; name and mark stay as they were.
    bool Save();
    bool SaveAs();

    // Opening a named file (a recent file, a dropped file, the file on the
    // command line) as Open does after its dialog: no question asked, and
    // failures told or silent as Open's. The caller asks MayReplaceProgram
    // first.
    bool OpenFile(const QString& path);
    // The file's text as a new, untitled program, so that saving it never
    // writes over the file (a shipped example).
    bool OpenCopy(const QString& path);
    // The save prompt of New: false when the user keeps the program.
    bool MayReplaceProgram();

    // Whether the keys go to the editor now.
    bool EditorHasFocus() const;
    // On the editor whatever has the focus; plain text on the clipboard.
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();

    // Whether the program may end now (Exit, the close box): asks as New
    // does when the program has changed. When the desktop session is ending
    // the question is still asked and the save done, but nothing is refused.
    bool CanClose(bool sessionEnding = false);

Q_SIGNALS:
    void CaptionChanged(const QString& caption);
    // After every edit of the text, however made: the window disables
    // Stop, Run, Reset, Slow Run and Single Step until the next assembly.
    void ProgramEdited();
    // A file was opened or saved under its own name (for Recent Files).
    void FileUsed(const QString& path);

private:
    enum class Answer { Saved, Discard, Keep };
    Answer AskToSave();
    void OnTextChanged();
    bool WriteTo(const QString& path);
    // The file's text in the editor, unchanged; false when it cannot be read.
    bool ReadIntoEditor(const QString& path);

    SourceEditor& Editor;
    Toolkit& Tk;
    FileDialogState& Dialog;
    QString FileName = Untitled;
    bool Changed = false;
};

} // namespace pelmora

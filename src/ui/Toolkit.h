// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QUrl;
class QWidget;

class QPrinter;

namespace pelmora {

enum class MsgButtons { Ok, YesNoCancel };
enum class MsgIcon { None, Information, Critical, Question, Exclamation };
enum class MsgResult { Ok, Yes, No, Cancel };

// A file open/save dialog that keeps its last file name and initial folder
// between uses, as the window's single file chooser does.
struct FileDialogState {
    QString FileName;
    QString InitialFolder;
    // Name filters such as "8085 programs (*.asm *.txt)", the first chosen at
    // first; none shows every file. A save dialog adds the chosen filter's
    // first extension to a name typed without one ("add2" -> "add2.asm").
    QStringList Filters;
    // The dialog's caption; empty for the system's own ("Open", "Save As").
    QString Title;
};

// The modal and system services the windows use. Widgets never open a Qt
// dialog or start a process themselves, so tests can script every answer.
class Toolkit {
public:
    virtual ~Toolkit() = default;

    // With an empty title the application's name "Pelmora" is shown.
    virtual MsgResult MessageBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                                 MsgIcon icon = MsgIcon::None, const QString& title = {}) = 0;
    // Returns the typed text; empty text on Cancel.
    virtual QString InputBox(const QString& prompt, const QString& title,
                             const QString& defaultText = {}) = 0;
    // Returns false when the user cancelled; on success dialog.FileName holds
    // the full path chosen. After a cancel dialog.FileName is unchanged.
    virtual bool ShowOpen(FileDialogState& dialog) = 0;
    virtual bool ShowSave(FileDialogState& dialog) = 0;
    // Lets other handlers run inside a long handler.
    virtual void ProcessEvents() = 0;
    // Starts a program without waiting; false when it could not be started.
    virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;
    // Finds a program on the PATH; empty when there is none.
    virtual QString FindProgram(const QString& name) = 0;
    virtual bool OpenUrl(const QUrl& url) = 0;
    // The current date and time in the system's default formats, with a tab
    // between them.
    virtual QString Now() = 0;
    // Ends the program: all windows close and no further handler runs.
    virtual void Quit() = 0;
    // The print dialog for printer; false when cancelled. Scripted doubles
    // answer false unless they choose otherwise.
    virtual bool ShowPrint(QPrinter& printer) {
        static_cast<void>(printer);
        return false;
    }
    // The print preview of what paint draws onto a printer, until closed.
    virtual void ShowPrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
        static_cast<void>(printer);
        static_cast<void>(paint);
    }

    // Parent for the modal dialogs; the main window sets itself here.
    void SetDialogParent(QWidget* parent) { DialogParent = parent; }

protected:
    QWidget* DialogParent = nullptr;
};

} // namespace pelmora

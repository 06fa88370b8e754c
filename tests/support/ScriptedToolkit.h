// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Toolkit.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace pelmora::testing {

// A Toolkit whose modal answers are queued by the test and whose every
// message is recorded, so no test ever blocks on a dialog.
class ScriptedToolkit final : public Toolkit {
public:
    struct Message {
        QString Text;
        MsgButtons Buttons;
        MsgIcon Icon;
        QString Title; // as shown: "Pelmora" when the caller gave none
    };
    struct Started {
        QString Program;
        QStringList Arguments;
    };

    // Answers, consumed in order. An empty queue answers Cancel / empty / cancelled.
    QQueue<MsgResult> MessageAnswers;
    QQueue<QString> InputAnswers;
    QQueue<QString> FileAnswers; // an empty string stands for Cancel
    // Each file dialog as it was when shown.
    QList<FileDialogState> FileDialogs;

    QList<Message> Messages;
    QStringList InputPrompts;
    QStringList InputTitles;
    QList<Started> StartedPrograms;
    QStringList OpenedUrls;
    QStringList ProgramsOnPath; // what FindProgram finds
    bool StartSucceeds = true;
    bool OpenUrlSucceeds = true;
    QString NowText = QStringLiteral("18/12/2026 16:56");
    int ProcessEventsCalls = 0;
    int QuitCalls = 0;
    // Called from ProcessEvents, so a test can act in the middle of a run.
    std::function<void()> OnProcessEvents;
    // Called from Quit, so a test can see the state the program ends in.
    std::function<void()> OnQuit;
    // Called while a message box would be up, so a test can look behind it.
    std::function<void()> OnMessageBox;

    MsgResult MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) override {
        Messages.append({text, buttons, icon, title.isEmpty() ? QStringLiteral("Pelmora") : title});
        if (OnMessageBox)
            OnMessageBox();
        if (buttons == MsgButtons::Ok)
            return MsgResult::Ok;
        return MessageAnswers.isEmpty() ? MsgResult::Cancel : MessageAnswers.dequeue();
    }
    QString InputBox(const QString& prompt, const QString& title, const QString&) override {
        InputPrompts.append(prompt);
        InputTitles.append(title);
        return InputAnswers.isEmpty() ? QString() : InputAnswers.dequeue();
    }
    bool ShowOpen(FileDialogState& dialog) override { return Answer(dialog); }
    bool ShowSave(FileDialogState& dialog) override { return Answer(dialog); }
    void ProcessEvents() override {
        ++ProcessEventsCalls;
        if (OnProcessEvents)
            OnProcessEvents();
    }
    bool StartProgram(const QString& program, const QStringList& arguments) override {
        StartedPrograms.append({program, arguments});
        return StartSucceeds;
    }
    QString FindProgram(const QString& name) override {
        return ProgramsOnPath.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    }
    bool OpenUrl(const QUrl& url) override {
        OpenedUrls.append(url.toString());
        return OpenUrlSucceeds;
    }
    QString Now() override { return NowText; }
    void Quit() override {
        ++QuitCalls;
        if (OnQuit)
            OnQuit();
    }

    QString LastMessage() const { return Messages.isEmpty() ? QString() : Messages.last().Text; }

private:
    bool Answer(FileDialogState& dialog) {
        FileDialogs.append(dialog);
        const QString answer = FileAnswers.isEmpty() ? QString() : FileAnswers.dequeue();
        if (answer.isEmpty())
            return false;
        dialog.FileName = answer;
        return true;
    }
};

} // namespace pelmora::testing

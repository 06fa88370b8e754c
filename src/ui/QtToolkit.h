// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Toolkit.h"

class QFileDialog;

namespace pelmora {

// Gives a file dialog the state's title, start and filters; a save dialog
// also the chosen filter's extension as its default suffix, following the
// user's choice of filter ("All files (*)" adds none).
void ConfigureFileDialog(QFileDialog& chooser, const FileDialogState& dialog);
// The first extension of a name filter: "asm" for "8085 programs (*.asm
// *.txt)", empty for "All files (*)".
QString FilterSuffix(const QString& filter);

class QtToolkit final : public Toolkit {
public:
    MsgResult MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) override;
    QString InputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    bool ShowOpen(FileDialogState& dialog) override;
    bool ShowSave(FileDialogState& dialog) override;
    void ProcessEvents() override;
    bool StartProgram(const QString& program, const QStringList& arguments) override;
    QString FindProgram(const QString& name) override;
    bool OpenUrl(const QUrl& url) override;
    QString Now() override;
    bool ShowPrint(QPrinter& printer) override;
    void ShowPrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override;
    void Quit() override;
};

} // namespace pelmora

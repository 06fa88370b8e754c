// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "processor/MachineState.h"
#include "ui/Toolkit.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pelmora {

// Save To Data File: collects address ranges and writes the bytes they hold
// when OK is pressed. Modeless; it deletes itself when it closes, so each
// opening starts empty.
class SaveDataDialog final : public QDialog {
    Q_OBJECT

public:
    SaveDataDialog(MachineState& machine, Toolkit& toolkit, const QIcon& icon,
                   QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void List1_Click();
    void List1_LostFocus();
    void OKButton_Click();
    void CancelButton_Click();

    MachineState& Machine;
    Toolkit& Tk;
    FileDialogState cDialog;

    QGroupBox* Frame1;
    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label2;
    QLineEdit* Text2;
    QPushButton* Command1;
    QLabel* Label3;
    QListWidget* List1;
    QPushButton* Command2;
    QPushButton* Command3;
    QLabel* Label4;
    QLineEdit* Text3;
    QPushButton* Command4;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};

// Keeps the one Save To Data File dialog of a window: Show opens it, or
// brings the open one forward with its ranges.
class SaveDataDialogHost final : public QObject {
    Q_OBJECT

public:
    SaveDataDialogHost(MachineState& machine, Toolkit& toolkit, QWidget* window);

    SaveDataDialog* Show();
    // The open dialog, or null.
    SaveDataDialog* Dialog() const { return Current; }

private:
    MachineState& Machine;
    Toolkit& Tk;
    QWidget* Window;
    QPointer<SaveDataDialog> Current;
};

} // namespace pelmora

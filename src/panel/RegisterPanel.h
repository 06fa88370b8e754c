#pragma once

#include "panel/Frame.h"

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pelmora {

class AnnouncementThrottle;
struct MachineState;

// The frame "8085 Registers": registers, flags and the T-state count of the
// machine, shown by DisplayRegs. The seven 8-bit registers can be typed into
// and are taken when their box loses the focus; the flag buttons toggle.
class RegisterPanel : public Frame {
    Q_OBJECT
public:
    RegisterPanel(MachineState& machine, QWidget* parent);

    void DisplayRegs();
    // The boxes and flag values that DisplayRegs changes.
    void WatchControls(AnnouncementThrottle& throttle) const;
    // Where the focus goes after a flag button: the source editor.
    void SetSourceEditor(QWidget* editor) { SourceEditor = editor; }

    QLineEdit *txtA, *txtF, *txtB, *txtC, *txtD, *txtE, *txtH, *txtL;
    QLineEdit *txtPC, *txtSP, *txtTstates;
    QPushButton *txtSf, *txtZf, *txtUndef1, *txtACf, *txtUndef2, *txtPf, *txtUndef3, *txtCyf;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RegisterBox {
        QLineEdit* Box;
        std::uint8_t MachineState::*Register;
    };

    QLineEdit* AddBox(const char* name, const QString& accessible, const QRect& where);
    QLabel* AddLabel(const char* name, const QString& text, int x, int y, int width, int height);
    void ShowFlag(QPushButton* button, bool value);
    QPushButton* AddFlagButton(const char* name, const QString& accessible, int x);
    void ToggleFlag(bool MachineState::*flag);
    void ReturnFocus();
    // txtA_LostFocus and its family.
    void TakeRegister(const RegisterBox& box);

    void txtSf_Click();
    void txtZf_Click();
    void txtACf_Click();
    void txtPf_Click();
    void txtCyf_Click();
    void txtUndef_Click();

    MachineState& Machine;
    QWidget* SourceEditor = nullptr;
    std::array<RegisterBox, 7> Registers{};
};

} // namespace pelmora

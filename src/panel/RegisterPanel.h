// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Frame.h"
#include "ui/core/ColourScheme.h"

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

#include <QString>

namespace pelmora {

class AnnouncementThrottle;
struct FlagExplanation;
class StopChanges;
struct MachineState;

// The frame "8085 Registers": registers, flags and the T-state count of the
// machine, shown by DisplayRegs. The seven 8-bit registers can be typed into
// and are taken when their box loses the focus; the flag buttons toggle.
class RegisterPanel : public Frame {
    Q_OBJECT
public:
    RegisterPanel(MachineState& machine, QWidget* parent);

    void DisplayRegs();
    // The boxes' fixed background and text.
    void ApplyScheme(const ColourScheme& scheme);
    // Each flag button's tooltip and accessible description say why the
    // flag is what it is after the last instruction (null: nothing to say),
    // from the next DisplayRegs on.
    void SetReasons(const FlagExplanation* explained);
    // The boxes and flag values that DisplayRegs changes.
    void WatchControls(AnnouncementThrottle& throttle) const;
    // Registers and flags that the last stop changed are shown in red, and
    // their accessible description says "changed".
    void SetChanges(const StopChanges* changes) { Changes = changes; }
    // Where the focus goes after a flag button clicked with the mouse: the
    // source editor. Toggled from the keys (Space, Return), it stays.
    void SetSourceEditor(QWidget* editor) { SourceEditor = editor; }

    // The ends of the frame's tab chain: register A, the CY flag.
    QWidget* FirstInTabChain() const;
    QWidget* LastInTabChain() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A box and what it shows: a register typed into (Register), or a value
    // that is only shown.
    struct Box {
        QLineEdit* Edit = nullptr;
        std::uint8_t MachineState::*Register = nullptr;
    };
    static constexpr int ByteBoxes = 8; // A, F, B, C, D, E, H, L; then PC, SP, T-states
    static constexpr int FlagCount = 8;

    void ShowModelBits();
    void ShowFlag(std::size_t i, bool value, bool changed);
    void ShowFlagChange(QLabel* label, bool changed);
    void ShowBoxChanges();
    void ToggleFlag(bool MachineState::*flag);
    void ReturnFocus();
    // True when the event was used up.
    bool WatchFlagButton(QPushButton* button, QEvent* event);
    // txtA_LostFocus and its family.
    void TakeRegister(const Box& box);

    void txtSf_Click();
    void txtZf_Click();
    void txtACf_Click();
    void txtPf_Click();
    void txtCyf_Click();
    void txtUndef_Click();

    MachineState& Machine;
    QWidget* SourceEditor = nullptr;
    std::array<Box, 11> Boxes{};
    // From bit 7 (S) down to bit 0 (CY); the null members are the unused bits.
    std::array<QPushButton*, FlagCount> FlagButtons{};
    std::array<QLabel*, FlagCount> FlagLabels{};
    std::array<bool MachineState::*, FlagCount> Flags{};
    // Why each flag is what it is, for its button (empty: no reason known).
    bool ShownChipBits = false; // bits 5 and 1 labelled K and V
    std::array<QString, FlagCount> Reasons{};
    const StopChanges* Changes = nullptr;
    bool ToggledByKey = false;
    QLineEdit* SelectOnRelease = nullptr;
    std::array<bool, 11> BoxShownChanged{};
    QPalette BoxPlain;
    QPalette BoxMarked;
    QPalette LabelMarked;
};

} // namespace pelmora

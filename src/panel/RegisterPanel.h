// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/Frame.h"
#include "ui/core/ColourScheme.h"

#include <array>
#include <cstdint>

class QLineEdit;
class QPushButton;

#include <QString>

namespace pelmora {

class AnnouncementThrottle;
struct FlagExplanation;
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
    // Where the focus goes after a flag button: the source editor.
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

    void ShowFlag(std::size_t bit, bool value);
    void ToggleFlag(bool MachineState::*flag);
    void ReturnFocus();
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
    std::array<bool MachineState::*, FlagCount> Flags{};
    // Why each flag is what it is, for its button (empty: no reason known).
    std::array<QString, FlagCount> Reasons{};
};

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control/BusCycles.h"
#include "processor/OpcodeDescription.h"
#include "timing/core/Waveform.h"
#include "ui/Toolkit.h"

#include <QDialog>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;

namespace pelmora {

class DiagramCanvas;

// What the diagram shows: the instruction just executed, the one at the
// editor's cursor line, or an opcode chosen from the list.
enum class DiagramSource { LastStep, CursorLine, Chosen };

// View > Timing Diagram: the machine cycles of one instruction with the
// waveforms of its bus, drawn as Intel's documentation draws them, in a
// window of its own that stays open beside the program. Its File menu
// exports the diagram as SVG or PNG through the toolkit's save dialog.
// What it shows is given from outside (ShowCycles); it asks for a new one
// when the user chooses another source.
class TimingDiagramWindow final : public QDialog {
    Q_OBJECT
public:
    explicit TimingDiagramWindow(Toolkit& toolkit, QWidget* parent = nullptr);

    DiagramSource Source() const;
    void SetSource(DiagramSource source);
    // The opcodes offered for choosing, of the instruction set in use.
    void SetOpcodeSet(OpcodeSet set);
    std::uint8_t ChosenOpcode() const;
    void ChooseOpcode(std::uint8_t opcode);
    bool ConditionMet() const;

    void ShowCycles(const ExecutedCycles& cycles);
    // Nothing to draw, and why ("No instruction has been executed yet.").
    void ShowNothing(const QString& why);
    // What is drawn now; empty while nothing is.
    const std::optional<Waveform>& Shown() const { return Wave; }

    // The diagram as exported, on a white page.
    std::string SvgText() const;
    QImage PngImage() const;
    void ExportSvg();
    void ExportPng();

Q_SIGNALS:
    // The user chose another source, opcode or path: show it.
    void SourceChanged();

private:
    void Export(const QString& kind, const QByteArray& bytes);
    void UpdateChoiceControls();

    Toolkit& Tk;
    QComboBox* SourceList;
    QComboBox* OpcodeList;
    QCheckBox* ConditionBox;
    QLabel* lblNote;
    QScrollArea* Scroller;
    DiagramCanvas* Canvas;
    QAction *mnuExportSvg, *mnuExportPng;
    std::optional<Waveform> Wave;
    FileDialogState SvgDialog;
    FileDialogState PngDialog;
    OpcodeSet Offered = OpcodeSet::Chip;
};

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The DAC scope: the trace of what the program wrote to the DAC's port
// against simulated time, ten divisions of the chosen time base across,
// 0 to 255 up; with a trigger the screen starts at the latest write that
// rose through the trigger level, so a repeating wave stands still.

#include "kit/core/ScopeTrace.h"

#include <QWidget>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace pelmora {

class Toolkit;

class ScopeScreen final : public QWidget {
    Q_OBJECT
public:
    explicit ScopeScreen(QWidget* parent);
    void Show(std::vector<ScopeSample> samples, std::int64_t start, std::int64_t span);
    QSize sizeHint() const override { return {320, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ScopeSample> Samples;
    std::int64_t Start = 0;
    std::int64_t Span = 1;
};

class ScopeView final : public QWidget {
    Q_OBJECT
public:
    ScopeView(const ScopeTrace& trace, Toolkit& toolkit, QWidget* parent);

    // Draws the trace as it stands at T-state count now.
    void Refresh(std::int64_t now);
    // T-states across one division.
    std::int64_t TStatesPerDivision() const;
    std::optional<std::uint8_t> Trigger() const;

    void cmdExportCsv_Click();
    void cmdExportPng_Click();

    ScopeScreen* Screen;
    QComboBox* TimeBase;
    QCheckBox* TriggerOn;
    QSpinBox* TriggerLevel;
    QPushButton *cmdExportCsv, *cmdExportPng;

private:
    const ScopeTrace& Trace;
    Toolkit& Tk;
    std::int64_t Now = 0;
};

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
// RefreshRAMDisplay followed by one repaint of the visible grid, as Slow Run
// does after every instruction. Runs on the offscreen platform.
#include "control/Simulator.h"
#include "control/StopChanges.h"
#include "panel/MemoryPanel.h"
#include "ui/Toolkit.h"

#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The grid asks nothing of the toolkit while refreshing.
class SilentToolkit final : public pelmora::Toolkit {
public:
    pelmora::MsgResult MessageBox(const QString&, pelmora::MsgButtons, pelmora::MsgIcon,
                                  const QString&) override {
        return pelmora::MsgResult::Ok;
    }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    bool ShowOpen(pelmora::FileDialogState&) override { return false; }
    bool ShowSave(pelmora::FileDialogState&) override { return false; }
    void ProcessEvents() override {}
    bool StartProgram(const QString&, const QStringList&) override { return false; }
    QString FindProgram(const QString&) override { return {}; }
    bool OpenUrl(const QUrl&) override { return false; }
    QString Now() override { return {}; }
    void Quit() override {}
};

// range(1) != 0: the grid shows what each stop changed, as the window's
// does; every shown byte changes, so every data cell is drawn in red.
void RefreshAndRepaint(benchmark::State& state) {
    auto simulator = std::make_unique<pelmora::Simulator>();
    SilentToolkit toolkit;
    pelmora::ColumnList columns;
    columns.ColCount = 0;
    for (int k = 0; k < state.range(0); ++k)
        columns.Add("8000");
    pelmora::MemoryPanel panel(simulator->Machine, columns, toolkit, nullptr);
    const bool showChanges = state.range(1) != 0;
    pelmora::StopChanges changes;
    if (showChanges)
        panel.Model().SetChanges(&changes);
    panel.resize(305, 369);
    panel.FormatGrid();
    panel.show();
    QApplication::processEvents();
    QWidget* cells = panel.findChild<QTableView*>(QStringLiteral("grdRAM"))->viewport();

    std::uint8_t value = 0;
    for (auto _ : state) {
        // Every shown byte changes, so no cached glyph run is reused as is.
        simulator->Machine.Memory.fill(++value);
        if (showChanges)
            changes.Stop(simulator->Machine);
        panel.RefreshRAMDisplay();
        cells->repaint();
    }
    state.SetLabel(std::to_string(panel.Model().columnCount()) + " grid columns" +
                   (showChanges ? ", changes shown" : ""));
}
BENCHMARK(RefreshAndRepaint)
    ->Args({3, 0})
    ->Args({3, 1})
    ->Args({51, 0})
    ->Args({51, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// RefreshRAMDisplay followed by one repaint of the visible grid, as Slow Run
// does after every instruction. Runs on the offscreen platform.
#include "control/Simulator.h"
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

void RefreshAndRepaint(benchmark::State& state) {
    auto simulator = std::make_unique<pelmora::Simulator>();
    SilentToolkit toolkit;
    pelmora::ColumnList columns;
    columns.ColCount = 0;
    for (int k = 0; k < state.range(0); ++k)
        columns.Add("8000");
    pelmora::MemoryPanel panel(simulator->Machine, columns, toolkit, nullptr);
    panel.resize(305, 369);
    panel.FormatGrid();
    panel.show();
    QApplication::processEvents();
    QWidget* cells = panel.findChild<QTableView*>(QStringLiteral("grdRAM"))->viewport();

    std::uint8_t value = 0;
    for (auto _ : state) {
        // Every shown byte changes, so no cached glyph run is reused as is.
        simulator->Machine.Memory.fill(++value);
        panel.RefreshRAMDisplay();
        cells->repaint();
    }
    state.SetLabel(std::to_string(panel.Model().columnCount()) + " grid columns");
}
BENCHMARK(RefreshAndRepaint)->Arg(3)->Arg(51)->Unit(benchmark::kMicrosecond);

} // namespace

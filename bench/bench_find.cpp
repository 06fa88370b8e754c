// SPDX-License-Identifier: GPL-3.0-or-later
// Find Next and Replace All in the find bar over a program of 32,000
// characters, the editor's largest, with the colouring and change handling.
#include "LargeProgram.h"
#include "editor/FindBar.h"
#include "editor/SourceEditor.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace pelmora;

struct FindWindow {
    explicit FindWindow(const QString& term) {
        Window.resize(480, 560);
        Editor->SetText(LargeProgram());
        Window.show();
        Bar->OpenReplace();
        Window.findChild<QLineEdit*>(QStringLiteral("txtFind"))->setText(term);
    }
    QWidget Window;
    // The editor in its column, as in the main window: the bar joins it.
    QVBoxLayout* Column = new QVBoxLayout(&Window);
    SourceEditor* Editor = MakeEditor(*Column);
    FindBar* Bar = new FindBar(*Editor);

    static SourceEditor* MakeEditor(QVBoxLayout& column) {
        auto* editor = new SourceEditor(column.parentWidget());
        column.addWidget(editor);
        return editor;
    }
};

void BM_FindNext(benchmark::State& state) {
    FindWindow window(QStringLiteral("loop"));
    for (auto _ : state)
        window.Bar->FindNext();
    if (window.Editor->SelLength() != 4)
        state.SkipWithError("no match selected");
}
BENCHMARK(BM_FindNext)->Unit(benchmark::kMicrosecond);

// Every "MOV" (about 490 of them) replaced as one edit; the undo between
// the rounds is not counted.
void BM_ReplaceAll(benchmark::State& state) {
    FindWindow window(QStringLiteral("mov"));
    window.Window.findChild<QLineEdit*>(QStringLiteral("txtReplace"))
        ->setText(QStringLiteral("MOVE"));
    const std::string before = window.Editor->Text();
    for (auto _ : state) {
        window.Bar->ReplaceAll();
        state.PauseTiming();
        window.Editor->undo();
        state.ResumeTiming();
    }
    if (window.Editor->Text() != before)
        state.SkipWithError("undo did not restore the program");
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond);

} // namespace

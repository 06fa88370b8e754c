// SPDX-License-Identifier: GPL-3.0-or-later
// Find Next and Replace All in the find bar over a program of 32,000
// characters, the editor's largest, with the colouring and change handling.
#include "editor/FindBar.h"
#include "editor/SourceEditor.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

using namespace pelmora;

constexpr std::size_t ProgramSize = 32000;

// About 1,700 lines; "loop" (in either case) on two lines of every seven.
std::string LargeProgram() {
    const char* lines[] = {"LOOP%d: MVI A,05H ; load the count\r\n",
                           "\tMOV B,A\r\n",
                           "\tADD B ; add the numbers\r\n",
                           "\tCPI 3AH\r\n",
                           "\tJNZ loop%d\r\n",
                           "\tLXI H,9000H\r\n",
                           "\tMOV M,A\r\n"};
    std::string text;
    for (int n = 0; text.size() < ProgramSize; ++n) {
        char line[64];
        std::snprintf(line, sizeof line, lines[n % 7], n / 7);
        text += line;
    }
    text.resize(ProgramSize);
    return text;
}

struct FindWindow {
    explicit FindWindow(const QString& term) {
        Window.resize(480, 560);
        Editor->setGeometry(8, 8, 465, 505);
        Editor->SetText(LargeProgram());
        Window.show();
        Bar->OpenReplace();
        Window.findChild<QLineEdit*>(QStringLiteral("txtFind"))->setText(term);
    }
    QWidget Window;
    SourceEditor* Editor = new SourceEditor(&Window);
    FindBar* Bar = new FindBar(*Editor);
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

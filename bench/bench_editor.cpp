// SPDX-License-Identifier: GPL-3.0-or-later
// Typing into and opening a program of 32,000 characters in the source
// editor, with the colouring and the change handling of the window.
#include "LargeProgram.h"
#include "editor/SourceEditor.h"
#include "editor/SourceFileCommands.h"
#include "support/ScriptedToolkit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace pelmora;

// Counts the paint events of the editor's text area, so the figures are
// known to include the repaint.
struct PaintCounter : QObject {
    // Returning false lets the event go on to the text area; true would stop the painting that is
    // to be measured.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
    int Paints = 0;
};

// The order of the members matters: Commands is built from Editor, Tk and Dialog and so comes
// after them, and Painted comes before Editor so that it outlives the widget it watches.
struct EditorWindow {
    EditorWindow() {
        Editor.resize(465, 505);
        Editor.show();
        // Nothing is painted before the window is exposed.
        QElapsedTimer waited;
        waited.start();
        // Handles events until the window is exposed, but gives up after five seconds so that the
        // benchmark cannot hang.
        while (!Editor.windowHandle()->isExposed() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Installed after the wait, so the first paints of the window are not counted.
        Editor.viewport()->installEventFilter(&Painted);
        Commands.New();
    }
    PaintCounter Painted;
    SourceEditor Editor;
    testing::ScriptedToolkit Tk;
    FileDialogState Dialog;
    SourceFileCommands Commands{Editor, Tk, Dialog};
};

// sendEvent returns only when the widget has handled the event, so the events can live on the
// stack and the edit is done on return.
void Press(QWidget& widget, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
}

void BM_TypeOneCharacter(benchmark::State& state) {
    EditorWindow window;
    window.Editor.SetText(LargeProgram());
    window.Editor.SetSelStart(static_cast<int>(LargeProgramSize / 2));
    window.Editor.viewport()->repaint();
    for (auto _ : state) {
        Press(window.Editor, Qt::Key_A, QStringLiteral("a"));
        // repaint paints at once, where update would leave it to the event loop, outside the
        // timing.
        window.Editor.viewport()->repaint();
        state.PauseTiming();
        // Takes the typed character out again with the clock stopped, so every pass types into a
        // program of the same size.
        Press(window.Editor, Qt::Key_Backspace, {});
        window.Editor.viewport()->repaint();
        state.ResumeTiming();
    }
    if (window.Editor.TextLength() != static_cast<int>(LargeProgramSize))
        state.SkipWithError("the program changed size");
    // Each pass must have painted at least once, or the figure would leave out the drawing.
    if (window.Painted.Paints < static_cast<int>(state.iterations()))
        state.SkipWithError("the editor was not repainted");
}
BENCHMARK(BM_TypeOneCharacter)->Unit(benchmark::kMillisecond);

void BM_OpenProgram(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.asm"));
    {
        const std::string text = LargeProgram();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the program file");
            return;
        }
        // The file is closed at the end of this block, so the text is written out before Open
        // reads it.
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    EditorWindow window;
    for (auto _ : state) {
        // One answer is queued for each Open, in place of a user choosing the file.
        window.Tk.FileAnswers.enqueue(path);
        if (!window.Commands.Open())
            state.SkipWithError("open failed");
        window.Editor.viewport()->repaint();
    }
    if (window.Painted.Paints < static_cast<int>(state.iterations()))
        state.SkipWithError("the editor was not repainted");
}
BENCHMARK(BM_OpenProgram)->Unit(benchmark::kMillisecond);

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QEvent;

namespace pelmora {

// Lets a screen reader have its answers at once while Slow Run goes on.
// Qt answers assistive technology only while it handles events, and Slow Run
// hands events to Qt once an instruction, after the repaint: a reader that
// asks about every event it hears (what sent it, is that showing, enabled,
// focused?) waits a repaint for each question, and the events of a run's
// start kept one busy for up to a third of a second. While questions keep
// coming, this goes on answering them before the next instruction, for
// 20 ms at most; with nobody asking it costs nothing.
class ScreenReaderQuestions : public QObject {
    Q_OBJECT
public:
    // A reader asks its next question within this once it has the answer,
    // even on a machine busy with other work.
    static constexpr int GapMs = 5;
    // The most that one instruction waits for the questions.
    static constexpr int DefaultBudgetMs = 20;

    explicit ScreenReaderQuestions(QObject* parent = nullptr);
    ~ScreenReaderQuestions() override;

    // Counts the questions that arrive from now on (while a run goes on).
    void Listen();
    void StopListening();
    bool Listening() const { return On; }
    void SetBudgetMs(int budget) { Budget = budget; }

    // Called once the events of an instruction have been handled: when
    // questions came among them, hands events to Qt again until none has
    // come for GapMs, or the budget has been spent.
    void Answer();

    // The questions counted since the last Answer().
    int Asked() const { return Count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Count = 0;
    int Budget = DefaultBudgetMs;
    bool On = false;
    bool Answering = false;
};

} // namespace pelmora

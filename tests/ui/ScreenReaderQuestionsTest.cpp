// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ScreenReaderQuestions.h"

#include <QCoreApplication>
#include <QDBusVirtualObject>
#include <QMetaObject>
#include <gtest/gtest.h>

namespace pelmora::testing {
namespace {

// A screen reader on the accessibility bus, as Qt's bus thread hands its
// calls to the window: each question is a call event for the object that
// serves the tree. Like a reader, it asks the next question once it has the
// answer to the last, until it knows enough.
class Reader : public QDBusVirtualObject {
public:
    explicit Reader(int questions) : Left(questions) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return false; }

    void Ask() {
        QMetaObject::invokeMethod(
            this,
            [this] {
                ++Answered;
                if (--Left != 0)
                    Ask();
            },
            Qt::QueuedConnection);
    }

    int Answered = 0;
    int Left;
};

TEST(ScreenReaderQuestionsTest, AnswersWhileTheQuestionsKeepComing) {
    ScreenReaderQuestions questions;
    questions.SetBudgetMs(60'000); // never spent here: the reader stops first
    questions.Listen();
    Reader reader(50);
    reader.Ask();
    QCoreApplication::processEvents(); // the instruction's own turn: one answer
    ASSERT_EQ(reader.Answered, 1);
    EXPECT_EQ(questions.Asked(), 1);

    questions.Answer();
    EXPECT_EQ(reader.Answered, 50) << "every question before the next instruction";
    EXPECT_EQ(questions.Asked(), 0);
}

TEST(ScreenReaderQuestionsTest, ANeverEndingReaderHoldsUpOneInstructionForTheBudgetOnly) {
    ScreenReaderQuestions questions;
    questions.SetBudgetMs(5);
    questions.Listen();
    Reader reader(-1); // never stops asking
    reader.Ask();
    QCoreApplication::processEvents();
    questions.Answer(); // returns
    EXPECT_GT(reader.Answered, 1);
    questions.StopListening();
    QCoreApplication::processEvents(); // its last question
}

// Without questions the run goes straight on: nothing else is handed to Qt,
// and other call events are no questions.
TEST(ScreenReaderQuestionsTest, NoQuestionNoWait) {
    ScreenReaderQuestions questions;
    questions.Listen();
    QObject other;
    int calls = 0;
    QMetaObject::invokeMethod(
        &other, [&calls] { ++calls; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(questions.Asked(), 0);

    QMetaObject::invokeMethod(
        &other, [&calls] { ++calls; }, Qt::QueuedConnection);
    questions.Answer();
    EXPECT_EQ(calls, 1) << "handed to Qt though nobody asked";
    QCoreApplication::processEvents();
}

TEST(ScreenReaderQuestionsTest, CountsOnlyWhileListening) {
    ScreenReaderQuestions questions;
    Reader reader(2);
    reader.Ask();
    QCoreApplication::processEvents();
    EXPECT_EQ(questions.Asked(), 0);
    questions.Answer();
    EXPECT_EQ(reader.Answered, 1) << "answered though no run listens";
    QCoreApplication::processEvents();
}

} // namespace
} // namespace pelmora::testing

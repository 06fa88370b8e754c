// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ScreenReaderQuestions.h"

#include "support/BusReader.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <gtest/gtest.h>

namespace pelmora::testing {
namespace {

TEST(ScreenReaderQuestionsTest, AnswersWhileTheQuestionsKeepComing) {
    ScreenReaderQuestions questions;
    questions.SetBudgetMs(60'000); // never spent here: the reader stops first
    questions.Listen();
    BusReader reader;
    reader.Ask(50);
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
    BusReader reader;
    reader.Ask(-1);
    QCoreApplication::processEvents();
    questions.Answer(); // returns
    EXPECT_EQ(questions.Asked(), 0);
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
    BusReader reader;
    reader.Ask(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(questions.Asked(), 0);
    questions.Answer();
    EXPECT_EQ(reader.Answered, 1) << "answered though no run listens";
    QCoreApplication::processEvents();
}

} // namespace
} // namespace pelmora::testing

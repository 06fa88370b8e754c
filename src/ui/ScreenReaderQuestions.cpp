// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ScreenReaderQuestions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace pelmora {

ScreenReaderQuestions::ScreenReaderQuestions(QObject* parent) : QObject(parent) {}

ScreenReaderQuestions::~ScreenReaderQuestions() {
    StopListening();
}

void ScreenReaderQuestions::Listen() {
    if (On)
        return;
    On = true;
    Count = 0;
    QCoreApplication::instance()->installEventFilter(this);
}

void ScreenReaderQuestions::StopListening() {
    if (!On)
        return;
    On = false;
    Count = 0;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool ScreenReaderQuestions::eventFilter(QObject* watched, QEvent* event) {
    // Qt's bus thread hands each call of assistive technology to the window's
    // thread as a call event for the object that serves the accessibility
    // tree on the bus.
    if (event->type() == QEvent::MetaCall && watched->inherits("QDBusVirtualObject"))
        ++Count;
    return false;
}

void ScreenReaderQuestions::Answer() {
    if (!On || Answering || Count == 0)
        return;
    Answering = true;
    QElapsedTimer spent;
    spent.start();
    // Wakes the wait below when no event comes.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (Count > 0 && spent.elapsed() < Budget) {
        Count = 0;
        const QDeadlineTimer gap(GapMs, Qt::PreciseTimer);
        while (Count == 0 && !gap.hasExpired()) {
            wake.start(static_cast<int>(std::max<qint64>(1, gap.remainingTime())));
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    Count = 0;
    Answering = false;
}

} // namespace pelmora

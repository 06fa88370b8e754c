// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusVirtualObject>
#include <QMetaObject>

namespace pelmora::testing {

// A screen reader on the accessibility bus, as Qt's bus thread hands its
// calls to the window: each question is a call event for the object that
// serves the tree. Like a reader, it asks the next question once it has the
// answer to the last, until it knows enough (a negative count: never).
class BusReader : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return false; }

    // More questions: after those still waiting for their answers.
    void Ask(int questions) {
        const bool asking = Left != 0;
        Left += questions;
        if (!asking)
            Next();
    }

    int Answered = 0;
    int Left = 0; // still to be answered

private:
    void Next() {
        QMetaObject::invokeMethod(
            this,
            [this] {
                ++Answered;
                if (--Left != 0)
                    Next();
            },
            Qt::QueuedConnection);
    }
};

} // namespace pelmora::testing

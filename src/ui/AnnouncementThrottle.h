// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/AnnouncementClock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QAbstractItemView;
class QAccessibleEvent;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace pelmora {

// Keeps a refresh that runs after every instruction (Slow Run, a held-down
// F8) from flooding assistive technology. A refresh after a quiet spell is
// announced at once, as is everything else in the same turn of
// the event loop; a refresh that comes sooner changes the screen as usual but
// holds back the accessibility events of the watched controls. When the
// interval (a quarter of a second) is over, one event per changed control says what changed since
// the last announcement. A screen reader thus hears a few updates a second,
// and the last one tells the state the run ended in.
class AnnouncementThrottle : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultIntervalMs = 250;

    explicit AnnouncementThrottle(QObject* parent = nullptr);
    ~AnnouncementThrottle() override;

    int IntervalMs() const { return Interval; }
    void SetIntervalMs(int interval) { Interval = interval; }
    // Time from this clock from now on (it must outlive the throttle, or the
    // next call); nothing has been announced in its time yet.
    void UseClock(AnnouncementClock& clock);

    // The controls whose events a held refresh sums up: a text box's text, a
    // control's accessible description (the flag values), an editor's caret
    // and selection, a table's cells.
    void WatchText(QLineEdit* box);
    void WatchDescription(QWidget* control);
    void WatchCaret(QPlainTextEdit* editor);
    void WatchTable(QAbstractItemView* view);

    void Refresh(const std::function<void()>& refresh);
    // Announces what is held now, as the end of the interval would.
    void Flush();
    // Held changes wait for the end of the interval.
    bool Holding() const { return Pending; }

private:
    struct Text {
        QPointer<QLineEdit> Box;
        QString Announced;
    };
    struct Description {
        QPointer<QWidget> Control;
        QString Announced;
    };
    struct Caret {
        QPointer<QPlainTextEdit> Editor;
        int Position = 0;
        int Anchor = 0;
    };

    // The update handler while a refresh is held: Qt's hook is a plain
    // function, so the throttle that holds is kept for it in a static.
    static void HoldEvent(QAccessibleEvent* event);
    bool IsWatched(const QObject* object) const;
    void Hold(const std::function<void()>& refresh);
    void TakeSnapshots();
    void AnnounceChanges();

    QList<Text> Texts;
    QList<Description> Descriptions;
    QList<Caret> Carets;
    QList<QPointer<QAbstractItemView>> Tables;
    bool TableChanged = false;

    int Interval = DefaultIntervalMs;
    std::unique_ptr<AnnouncementClock> OwnClock;
    AnnouncementClock* Time;
    std::int64_t LastAnnounced = -1; // on Time's clock; none yet
    bool Pending = false;
    // Announcing at once lasts to the end of this turn of the event loop,
    // so that the rest of the same step is heard with it.
    bool Open = false;
};

} // namespace pelmora

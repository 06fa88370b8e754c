// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AnnouncementThrottle.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace pelmora {

namespace {

// Runs screen refreshes and decides whether their accessibility events go out at once or are
// summed up later. Refresh either lets the events through and records what was announced, or runs
// the refresh under Hold, whose update handler swallows the events of watched controls. The clock
// then calls Flush, which compares the controls with the recorded values and sends events for the
// differences. HoldingFor and Outer are shared by all throttles and are set only while an
// outermost held refresh runs.
AnnouncementThrottle* HoldingFor = nullptr;
// The handler that was installed before the hold: HoldEvent passes unwatched events to it, and
// Hold puts it back at the end.
QAccessible::UpdateHandler Outer = nullptr;

class SteadyClock : public AnnouncementClock {
public:
    SteadyClock() {
        Since.start();
        // One call for each Start; afterwards Active is false, so Refresh can arm the clock again.
        Timer.setSingleShot(true);
        // The timer lives as long as the call it makes: no context beyond it.
        QObject::connect(&Timer, &QTimer::timeout, &Timer, [this] { Due(); });
    }
    std::int64_t NowMs() const override { return Since.elapsed(); }
    void Start(int ms, std::function<void()> due) override {
        Due = std::move(due);
        Timer.start(ms);
    }
    void Stop() override { Timer.stop(); }
    bool Active() const override { return Timer.isActive(); }

private:
    QElapsedTimer Since;
    QTimer Timer;
    std::function<void()> Due;
};

} // namespace

AnnouncementThrottle::AnnouncementThrottle(QObject* parent)
    : QObject(parent), OwnClock(std::make_unique<SteadyClock>()), Time(OwnClock.get()) {}

// The pending call captures this, and a clock given to UseClock outlives the throttle, so it must
// not fire later.
AnnouncementThrottle::~AnnouncementThrottle() {
    Time->Stop();
}

void AnnouncementThrottle::UseClock(AnnouncementClock& clock) {
    Time->Stop();
    Time = &clock;
    // Times of two clocks cannot be compared, so the old one is forgotten and the next refresh
    // with nothing held counts as quiet.
    LastAnnounced = -1;
    // What is held waits for a whole interval of the new clock.
    if (Pending)
        Time->Start(Interval, [this] { Flush(); });
}

// The present text is the baseline: only a later difference from it is announced.
void AnnouncementThrottle::WatchText(QLineEdit* box) {
    Texts.append({box, box->text()});
}

void AnnouncementThrottle::WatchDescription(QWidget* control) {
    Descriptions.append({control, control->accessibleDescription()});
}

void AnnouncementThrottle::WatchCaret(QPlainTextEdit* editor) {
    const QTextCursor cursor = editor->textCursor();
    Carets.append({editor, cursor.position(), cursor.anchor()});
}

void AnnouncementThrottle::WatchTable(QAbstractItemView* view) {
    Tables.append(view);
}

void AnnouncementThrottle::Refresh(const std::function<void()>& refresh) {
    // Nobody listens: Qt makes no accessibility events, nothing to hold.
    if (!QAccessible::isActive()) {
        refresh();
        return;
    }
    const std::int64_t now = Time->NowMs();
    const bool quiet = LastAnnounced < 0 || now - LastAnnounced >= Interval;
    // Once something is held, even a refresh after a quiet spell is held too, so that Flush
    // reports all of it against the same baseline.
    if (!Pending && (Open || quiet)) {
        if (!Open) {
            Open = true;
            // A posted call: the next turn of the event loop closes it, however late.
            QMetaObject::invokeMethod(
                this, [this] { Open = false; }, Qt::QueuedConnection);
        }
        refresh();
        LastAnnounced = now;
        TakeSnapshots();
        return;
    }
    // With an interval of 250 and the last announcement at 1000, a refresh at 1100 is held and the
    // clock set for 150 ms. Further refreshes before 1250 find it active and do not push the end
    // back.
    Hold(refresh);
    if (!Time->Active()) {
        const std::int64_t left = std::max<std::int64_t>(0, Interval - (now - LastAnnounced));
        Time->Start(static_cast<int>(left), [this] { Flush(); });
    }
}

// The next interval counts from here. With nothing held, only the clock is stopped and
// LastAnnounced stays.
void AnnouncementThrottle::Flush() {
    Time->Stop();
    if (!Pending)
        return;
    Pending = false;
    LastAnnounced = Time->NowMs();
    AnnounceChanges();
}

void AnnouncementThrottle::Hold(const std::function<void()>& refresh) {
    Pending = true;
    // Inside another held refresh, that one holds.
    if (HoldingFor) {
        refresh();
        return;
    }
    HoldingFor = this;
    Outer = QAccessible::installUpdateHandler(&AnnouncementThrottle::HoldEvent);
    // A destructor does this so that the old handler returns even if refresh throws.
    struct Restore {
        ~Restore() {
            QAccessible::installUpdateHandler(Outer);
            HoldingFor = nullptr;
        }
    } restore;
    refresh();
}

void AnnouncementThrottle::HoldEvent(QAccessibleEvent* event) {
    if (HoldingFor && HoldingFor->IsWatched(event->object())) {
        // Tables have no snapshot to compare with, so the swallowed event leaves this mark for
        // AnnounceChanges.
        if (event->type() == QAccessible::TableModelChanged)
            HoldingFor->TableChanged = true;
        return;
    }
    // Anything else goes its usual way at once. Qt shows a table change to
    // the table's own interface before any handler, so passing one on here
    // would show it twice: a held refresh changes no table but the watched.
    QAccessible::installUpdateHandler(Outer);
    // updateAccessibility calls the installed handler, so without the swap around it this function
    // would call itself without end.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&AnnouncementThrottle::HoldEvent);
}

bool AnnouncementThrottle::IsWatched(const QObject* object) const {
    // A QPointer whose control is gone compares equal to null, so a null object would otherwise
    // pass as watched.
    if (!object)
        return false;
    for (const Text& t : Texts) {
        if (t.Box == object)
            return true;
    }
    for (const Description& d : Descriptions) {
        if (d.Control == object)
            return true;
    }
    for (const Caret& c : Carets) {
        // A scroll area's viewport is a widget of its own; events on it count as the editor's.
        if (c.Editor && (c.Editor == object || c.Editor->viewport() == object))
            return true;
    }
    for (const QPointer<QAbstractItemView>& view : Tables) {
        if (view == object)
            return true;
    }
    return false;
}

// Runs after an immediate refresh, whose events have already gone out, so that the next Flush does
// not repeat them.
void AnnouncementThrottle::TakeSnapshots() {
    for (Text& t : Texts) {
        if (t.Box)
            t.Announced = t.Box->text();
    }
    for (Description& d : Descriptions) {
        if (d.Control)
            d.Announced = d.Control->accessibleDescription();
    }
    for (Caret& c : Carets) {
        if (c.Editor) {
            const QTextCursor cursor = c.Editor->textCursor();
            c.Position = cursor.position();
            c.Anchor = cursor.anchor();
        }
    }
    TableChanged = false;
}

// Compares end states only: a box that went from 05 to 06 and back to 05 while held sends nothing.
// Each baseline is moved to the value announced, so a second call without changes is silent.
void AnnouncementThrottle::AnnounceChanges() {
    for (Text& t : Texts) {
        if (!t.Box || t.Box->text() == t.Announced)
            continue;
        const QString now = t.Box->text();
        QAccessibleTextUpdateEvent event(t.Box, 0, t.Announced, now);
        QAccessible::updateAccessibility(&event);
        t.Announced = now;
    }
    for (Description& d : Descriptions) {
        if (!d.Control || d.Control->accessibleDescription() == d.Announced)
            continue;
        d.Announced = d.Control->accessibleDescription();
        QAccessibleEvent event(d.Control, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    for (Caret& c : Carets) {
        if (!c.Editor)
            continue;
        const QTextCursor cursor = c.Editor->textCursor();
        if (cursor.position() == c.Position && cursor.anchor() == c.Anchor)
            continue;
        c.Position = cursor.position();
        c.Anchor = cursor.anchor();
        QAccessibleTextSelectionEvent selection(c.Editor, cursor.selectionStart(),
                                                cursor.selectionEnd());
        QAccessible::updateAccessibility(&selection);
        QAccessibleTextCursorEvent caret(c.Editor, c.Position);
        QAccessible::updateAccessibility(&caret);
    }
    // One mark serves all watched tables, so each that has a model reports its full range of
    // cells, whichever of them changed.
    if (std::exchange(TableChanged, false)) {
        for (const QPointer<QAbstractItemView>& view : Tables) {
            if (!view || !view->model())
                continue;
            QAccessibleTableModelChangeEvent event(view,
                                                   QAccessibleTableModelChangeEvent::DataChanged);
            event.setFirstRow(0);
            event.setFirstColumn(0);
            // The last row and column are inclusive: 16 rows give 0 to 15.
            event.setLastRow(view->model()->rowCount() - 1);
            event.setLastColumn(view->model()->columnCount() - 1);
            QAccessible::updateAccessibility(&event);
        }
    }
}

} // namespace pelmora

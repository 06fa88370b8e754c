// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AnnouncementThrottle.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <utility>

namespace pelmora {

namespace {

AnnouncementThrottle* HoldingFor = nullptr;
QAccessible::UpdateHandler Outer = nullptr;

} // namespace

AnnouncementThrottle::AnnouncementThrottle(QObject* parent) : QObject(parent) {
    Timer.setSingleShot(true);
    connect(&Timer, &QTimer::timeout, this, &AnnouncementThrottle::Flush);
}

AnnouncementThrottle::~AnnouncementThrottle() = default;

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
    const bool quiet = !SinceAnnounced.isValid() || SinceAnnounced.elapsed() >= Interval;
    if (!Pending && (Open || quiet)) {
        if (!Open) {
            Open = true;
            QTimer::singleShot(0, this, [this] { Open = false; });
        }
        refresh();
        SinceAnnounced.start();
        TakeSnapshots();
        return;
    }
    Hold(refresh);
    if (!Timer.isActive())
        Timer.start(std::max(0, Interval - static_cast<int>(SinceAnnounced.elapsed())));
}

void AnnouncementThrottle::Flush() {
    Timer.stop();
    if (!Pending)
        return;
    Pending = false;
    SinceAnnounced.start();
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
        if (event->type() == QAccessible::TableModelChanged)
            HoldingFor->TableChanged = true;
        return;
    }
    // Anything else goes its usual way at once. Qt shows a table change to
    // the table's own interface before any handler, so passing one on here
    // would show it twice: a held refresh changes no table but the watched.
    QAccessible::installUpdateHandler(Outer);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&AnnouncementThrottle::HoldEvent);
}

bool AnnouncementThrottle::IsWatched(const QObject* object) const {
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
        if (c.Editor && (c.Editor == object || c.Editor->viewport() == object))
            return true;
    }
    for (const QPointer<QAbstractItemView>& view : Tables) {
        if (view == object)
            return true;
    }
    return false;
}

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
    if (std::exchange(TableChanged, false)) {
        for (const QPointer<QAbstractItemView>& view : Tables) {
            if (!view || !view->model())
                continue;
            QAccessibleTableModelChangeEvent event(view,
                                                   QAccessibleTableModelChangeEvent::DataChanged);
            event.setFirstRow(0);
            event.setFirstColumn(0);
            event.setLastRow(view->model()->rowCount() - 1);
            event.setLastColumn(view->model()->columnCount() - 1);
            QAccessible::updateAccessibility(&event);
        }
    }
}

} // namespace pelmora

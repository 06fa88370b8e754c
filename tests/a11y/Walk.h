// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace pelmora::testing {

// What a screen reader hears as an object's name.
inline QString SpokenName(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Every text an object and its descendants offer to assistive technology.
inline QStringList SpokenTexts(QAccessibleInterface* iface) {
    QStringList texts;
    if (!iface)
        return texts;
    for (const auto kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
        const QString text = iface->text(kind);
        if (!text.isEmpty())
            texts << text;
    }
    for (int i = 0; i < iface->childCount(); ++i)
        texts << SpokenTexts(iface->child(i));
    return texts;
}

// The first descendant with the role, or null.
inline QAccessibleInterface* FindRole(QAccessibleInterface* iface, QAccessible::Role role) {
    if (!iface)
        return nullptr;
    if (iface->role() == role)
        return iface;
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface* found = FindRole(iface->child(i), role))
            return found;
    }
    return nullptr;
}

inline bool IsControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QLabel*>(w) || qobject_cast<const QMenuBar*>(w) ||
           w->metaObject() == &QFrame::staticMetaObject;
}

// The parts Qt builds inside a composite control (scroll bars, headers,
// viewports) are not ours; a named widget placed inside one is.
inline bool IsOwnControl(const QWidget* w, const QWidget* top) {
    if (!IsControl(w))
        return false;
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
    }
    return true;
}

struct WalkProblem {
    QString Control;
    QString Problem;
};

// Checks every visible control of top: its objectName is one of names (or an
// element name_N of one of arrays, N below its size), and a screen reader
// hears a non-empty name; a button with an access letter is named by its
// caption without the "&".
inline QList<WalkProblem> WalkControls(QWidget* top, const QSet<QString>& names,
                                       const QHash<QString, int>& arrays, int* walked = nullptr) {
    static const QRegularExpression Element(QStringLiteral("^(\\w+)_(\\d+)$"));
    QList<WalkProblem> problems;
    int count = 0;
    const QList<QWidget*> all = top->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->isVisible() || w->window() != top || !IsOwnControl(w, top))
            continue;
        ++count;
        const QString name = w->objectName();
        const QString where =
            name.isEmpty()
                ? QStringLiteral("%1 \"%2\"")
                      .arg(QString::fromLatin1(w->metaObject()->className()), SpokenName(w))
                : name;
        bool known = names.contains(name);
        if (const auto match = Element.match(name); !known && match.hasMatch()) {
            const auto size = arrays.find(match.captured(1));
            known = size != arrays.end() && match.captured(2).toInt() < *size;
        }
        if (!known)
            problems.append({where, QStringLiteral("objectName not in the table")});
        const QString spoken = SpokenName(w);
        if (spoken.trimmed().isEmpty())
            problems.append({where, QStringLiteral("no accessible name")});
        if (const auto* button = qobject_cast<QAbstractButton*>(w);
            button && button->text().contains(QLatin1Char('&')) &&
            spoken != QString(button->text()).remove(QLatin1Char('&')))
            problems.append(
                {where, QStringLiteral("accessible name \"%1\" is not the caption \"%2\"")
                            .arg(spoken, button->text())});
    }
    if (walked)
        *walked = count;
    return problems;
}

inline QString Describe(const QList<WalkProblem>& problems) {
    QStringList lines;
    for (const WalkProblem& p : problems)
        lines << p.Control + QStringLiteral(": ") + p.Problem;
    return lines.join(QLatin1Char('\n'));
}

} // namespace pelmora::testing

#include <ostream>

// Readable QStrings in GoogleTest's messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace pelmora {

// Text boxes claim keys such as Ctrl+X, C, V and A for themselves. In a
// window whose actions own those keys (the Edit menu), this hands them on to
// the actions from every control of the window but its one-line text fields
// (register boxes, the grid's byte editor, the find bar's fields), which keep
// them for their own text. Installed on the application while it lives.
class ShortcutKeys : public QObject {
    Q_OBJECT
public:
    ShortcutKeys(QWidget* window, const QList<QAction*>& actions, QObject* parent);

    // A text field of its own (the find bar's) keeps these keys for itself.
    static void LeaveKeysTo(QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Window;
    QList<QPointer<QAction>> Actions;
};

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QKeyEvent;

namespace pelmora {

// A view of the machine opened from the View menu: a small tool window
// beside the main one, titled and named as its menu item, that Escape
// closes. Refresh shows the machine as it stands; the window calls it
// after every stop, and only while the view is shown.
class ViewWindow : public QWidget {
    Q_OBJECT
public:
    ViewWindow(const QString& objectName, const QString& title, QWidget* parent);

    virtual void Refresh() = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace pelmora

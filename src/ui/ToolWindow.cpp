// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ToolWindow.h"

#include "ui/core/ToolPlace.h"

#include <QEvent>
#include <QMenuBar>
#include <QObject>
#include <QScreen>
#include <QWidget>

namespace pelmora {

namespace {

// Moves a tool window beside its owner the first time it is shown. OpenBesideOwner hangs a one-use
// event filter on the tool; at the first Show event the filter unhooks itself, has Place do the
// move and deletes itself. Place gathers the owner, menu bar and screen in global coordinates and
// leaves the choice of position to PlaceBeside.
PixelBox Box(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

void Place(QWidget& tool) {
    QWidget* owner = tool.parentWidget() ? tool.parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        return;
    QScreen* screen = owner->screen();
    if (!screen)
        return;
    // Without a visible menu bar, the top of the owner's area inside its frame serves instead.
    int menuBottom = owner->geometry().y();
    if (const auto* menus = owner->findChild<QMenuBar*>(); menus && menus->isVisible())
        menuBottom = menus->mapToGlobal(QPoint(0, menus->height())).y();
    const QSize size = tool.size().expandedTo(tool.minimumSizeHint());
    const PixelBox place = PlaceBeside(Box(owner->frameGeometry()), menuBottom, size.width(),
                                       size.height(), Box(screen->availableGeometry()));
    tool.move(place.X, place.Y);
    if (place.Width < size.width() || place.Height < size.height())
        tool.resize(place.Width, place.Height);
}

// Watches for the tool's first show, which comes before the window system
// maps it, so the window appears where it belongs at once.
class FirstShow final : public QObject {
public:
    explicit FirstShow(QWidget& tool) : QObject(&tool), Tool(tool) {
        tool.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &Tool && event->type() == QEvent::Show) {
            Tool.removeEventFilter(this);
            Place(Tool);
            // Deferred, since this object's own eventFilter is still running.
            deleteLater();
        }
        return false;
    }

private:
    QWidget& Tool;
};

} // namespace

void OpenBesideOwner(QWidget& tool) {
    // The tool is its parent, so a tool never shown still frees it.
    new FirstShow(tool);
}

} // namespace pelmora

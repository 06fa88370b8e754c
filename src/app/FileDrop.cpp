// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FileDrop.h"

#include "editor/SourceEditor.h"
#include "editor/SourceFileCommands.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace pelmora {

FileDrop::FileDrop(QWidget& window, SourceEditor& editor, SourceFileCommands& sourceFiles)
    : QObject(&window), Files(sourceFiles) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    // The editor takes drops itself (as text); its viewport sees them first.
    editor.viewport()->installEventFilter(this);
}

QString FileDrop::DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    const QUrl url = data->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (DroppedFile(drag->mimeData()).isEmpty())
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DroppedFile(drop->mimeData());
        if (path.isEmpty())
            break;
        drop->acceptProposedAction();
        // After the drag has ended: the save prompt is modal, and a modal
        // loop inside the drop would hold the file manager's drag.
        QTimer::singleShot(0, this, [this, path] {
            if (Files.MayReplaceProgram())
                Files.OpenFile(path);
        });
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pelmora

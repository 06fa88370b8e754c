// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

namespace pelmora {

class SourceEditor;
class SourceFileCommands;

// A file dropped on the window (the editor included) is opened as File >
// Open opens it, after the save prompt; of several files, the first. Dragged
// text, and a link to a web page, still go into the editor as text.
class FileDrop final : public QObject {
    Q_OBJECT
public:
    FileDrop(QWidget& window, SourceEditor& editor, SourceFileCommands& sourceFiles);

    // The first file the data names, when it is a local one; else empty.
    static QString DroppedFile(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SourceFileCommands& Files;
};

} // namespace pelmora

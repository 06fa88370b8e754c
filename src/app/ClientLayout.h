// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace pelmora {

class CodeAssistantPanel;
class MemoryPanel;
class RegisterPanel;

// The layout step of the client area: at its base size every frame is where
// it always was; a larger area grows the editor area and the memory frame
// and moves the right-hand column along. Runs on every resize of the area
// and when the memory columns change.
class ClientLayout : public QObject {
    Q_OBJECT
public:
    ClientLayout(QWidget& client, QWidget& editorArea, RegisterPanel& registers,
                 MemoryPanel& memory, CodeAssistantPanel& assistant);

    void Update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& Client;
    QWidget& EditorArea;
    RegisterPanel& Registers;
    MemoryPanel& Memory;
    CodeAssistantPanel& Assistant;
};

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ClientLayout.h"

#include "aids/CodeAssistantPanel.h"
#include "panel/MemoryPanel.h"
#include "panel/RegisterPanel.h"
#include "ui/core/WindowLayout.h"

#include <QEvent>
#include <QWidget>

namespace pelmora {

namespace {

// Fits the widgets of the client area to its current size. Update passes the area's width and
// height, with the width the memory panel needs for its columns, to LayOutClient and applies the
// boxes it returns, converted by ToRect. The constructor lays everything out once, so the places
// are right before any event arrives.
QRect ToRect(const PixelBox& box) {
    return {box.X, box.Y, box.Width, box.Height};
}

} // namespace

ClientLayout::ClientLayout(QWidget& client, QWidget& editorArea, RegisterPanel& registers,
                           MemoryPanel& memory, CodeAssistantPanel& assistant)
    : QObject(&client), Client(client), EditorArea(editorArea), Registers(registers),
      Memory(memory), Assistant(assistant) {
    Client.setMinimumSize(ClientBaseWidth, ClientBaseHeight);
    Client.installEventFilter(this);
    connect(&Memory, &MemoryPanel::GridFormatted, this, &ClientLayout::Update);
    Update();
}

void ClientLayout::Update() {
    const ClientPlaces places =
        LayOutClient(Client.width(), Client.height(), Memory.WidthToShowAllColumns());
    EditorArea.setGeometry(ToRect(places.Editor));
    Registers.setGeometry(ToRect(places.Registers));
    Memory.setGeometry(ToRect(places.Memory));
    // The assistant only gets a position; its size is not set here.
    Assistant.MoveFrames({places.AssistantX, places.AssistantY});
}

bool ClientLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &Client && event->type() == QEvent::Resize)
        Update();
    // The resize is passed on, not consumed, so the client still receives it.
    return QObject::eventFilter(watched, event);
}

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandGroup.h"

#include <cstdint>

namespace pelmora {

class CodeAssistantPanel;
class SourceEditor;
class Toolkit;

// The Tools menu and the last two buttons of the row: the calculator, the
// Delay Designer and the Code Assistant.
class ToolsCommands final : public CommandGroup {
    Q_OBJECT
public:
    ToolsCommands(SourceEditor& editor, CodeAssistantPanel& assistant, Toolkit& toolkit,
                  WindowCommands& commands, QObject* parent);

    void mnuCalculator_Click();
    void cmdDelay_Click();
    void cmdCodeAssistant_Click();

private:
    SourceEditor& Editor;
    CodeAssistantPanel& Assistant;
    Toolkit& Tk;
    // The Delay Designer's count of the labels it generated.
    std::int16_t DelayLabelCount = 0;
};

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panel/ViewWindow.h"

class QTableView;

namespace pelmora {

class StackModel;

// View > Stack: the words from SP upwards (SP's row first and in bold),
// each with its address, its value and what put it there when the history
// knows it; scrolling to the end shows more.
class StackWindow final : public ViewWindow {
    Q_OBJECT
public:
    StackWindow(StackModel* model, QWidget* parent);

    void Refresh() override;

    QTableView* grdStack;

private:
    StackModel* Words;
};

} // namespace pelmora

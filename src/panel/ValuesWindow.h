// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panel/ViewWindow.h"

class QTableView;

namespace pelmora {

class ValuesModel;
struct MachineState;

// View > Values: every register, pair, SP, PC and the flag byte in
// hexadecimal, unsigned, signed, binary and ASCII; a cell typed into stores
// its value when it is left.
class ValuesWindow final : public ViewWindow {
    Q_OBJECT
public:
    ValuesWindow(MachineState& machine, QWidget* parent);

    void Refresh() override;
    ValuesModel& Model() { return *Values; }

    QTableView* grdValues;

private:
    ValuesModel* Values;
};

} // namespace pelmora

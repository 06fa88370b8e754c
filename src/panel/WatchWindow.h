// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panel/ViewWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace pelmora {

class WatchModel;

// View > Watch: a box to type a watch into (Enter or Add adds it), the
// table of watches, Remove for the selected one, and a line that says why
// a watch was refused.
class WatchWindow final : public ViewWindow {
    Q_OBJECT
public:
    WatchWindow(WatchModel* model, QWidget* parent);

    void Refresh() override;
    // Why the last watch typed was refused; empty clears it.
    void ShowError(const QString& error);
    // The selected row, or -1.
    int SelectedRow() const;

    QLineEdit* txtWatch;
    QPushButton* cmdAddWatch;
    QPushButton* cmdRemoveWatch;
    QTableView* grdWatch;
    QLabel* lblWatchError;

Q_SIGNALS:
    void AddAsked(const QString& text);
    void RemoveAsked(int row);

private:
    WatchModel* Rows;
    int SizedRows = -1;
};

} // namespace pelmora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace pelmora {

// Tools > Check Program's results: a row per case (its title, PASS, FAIL or
// ERROR, the first difference), and Load Inputs, which puts the chosen
// case's inputs into the machine with the program at its start, so that it
// can be stepped through. Modeless, beside the main window.
class CheckResultWindow final : public QDialog {
    Q_OBJECT
public:
    explicit CheckResultWindow(QWidget* parent = nullptr);

    struct Row {
        QString Title, Result, Difference;
    };
    void SetResults(const QString& summary, const QList<Row>& rows);

Q_SIGNALS:
    void LoadInputsRequested(int row);

private:
    QLabel* lblSummary;
    QTableWidget* grdCases;
    QPushButton *cmdLoadInputs, *cmdClose;
};

} // namespace pelmora

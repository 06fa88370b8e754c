// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "control/StackNotes.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

namespace pelmora {

// The Stack view's rows: the words from SP upwards, each with its address,
// its value and what put it there. It shows 16 at first and 16 more each
// time the view scrolls to its end, up to the top of memory.
class StackModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int FirstCount = 16;

    // read gives the count words from SP upwards; sp gives SP.
    StackModel(std::function<std::vector<StackWord>(int count)> read,
               std::function<std::uint16_t()> sp, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The words as they stand now.
    void Refresh();

private:
    int WordsBelowTop() const;

    std::function<std::vector<StackWord>(int)> Read;
    std::function<std::uint16_t()> Sp;
    std::vector<StackWord> Words;
    int Wanted = FirstCount;
};

} // namespace pelmora

#pragma once

#include "app/domain/data_table/my_data_table_source.h"

#include <QList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace brevane {

// A grid model over rows of type `Row`, kept in display order.
template <class Row> class DataTableSource : public MyDataTableSource
{
public:
    using MyDataTableSource::MyDataTableSource;
    using QAbstractTableModel::setData;
    using QAbstractTableModel::sort;

    const QList<Row> &items() const { return m_items; }

    // Replaces the rows; no row stays selected (0 is reported), and the grid redraws.
    void setData(QList<Row> rows)
    {
        beginResetModel();
        m_items = std::move(rows);
        clearSelectedCount();
        endResetModel();
    }

    // Orders the rows by the value `field` reads from each (a text or a number), ascending or
    // descending; rows with equal values keep their order. The grid redraws, and rows it holds
    // on to follow their rows.
    template <class Field> void sort(Field field, bool ascending)
    {
        const qsizetype n = m_items.size();
        std::vector<qsizetype> order(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), qsizetype{0});
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const auto &left = field(m_items.at(a));
            const auto &right = field(m_items.at(b));
            return ascending ? left < right : right < left;
        });

        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        QList<Row> sorted;
        sorted.reserve(n);
        std::vector<int> newRow(static_cast<std::size_t>(n));
        for (qsizetype k = 0; k < n; ++k) {
            sorted.append(m_items.at(order[static_cast<std::size_t>(k)]));
            newRow[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] =
                static_cast<int>(k);
        }
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex &index : from)
            to.append(this->index(newRow[static_cast<std::size_t>(index.row())], index.column()));
        changePersistentIndexList(from, to);
        m_items = std::move(sorted);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

protected:
    qsizetype itemCount() const override { return m_items.size(); }
    QList<Row> &mutableItems() { return m_items; }

private:
    QList<Row> m_items;
};

} // namespace brevane

#pragma once

#include "app/domain/data_table/data_table_source.h"
#include "app/domain/order_list/order_header.h"

#include <functional>

namespace brevane {

// The rows of the grid of the day's orders: one per order header, with its tick box for a join.
// An order waiting for its bill check ("CheckBill") can be neither ticked nor deleted.
class OrderHeaderDataTableSource : public DataTableSource<OrderHeader>
{
    Q_OBJECT
public:
    enum Column {
        OrderNo,
        Staff,
        Time,
        Table,
        Guest,
        Total,
        PrintCheck,
        Release,
        Open,
        Delete,
        Detail,
        ColumnCount
    };
    using HeaderAction = std::function<void(const OrderHeader &)>;

    // `decimalDigits`: those of the POS's main currency.
    explicit OrderHeaderDataTableSource(int decimalDigits, SelectChanged onSelectChanged = {},
                                        TapRow onTapRow = {}, QObject *parent = nullptr);

    using DataTableSource<OrderHeader>::setData;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The column titles, already translated.
    void setColumnTitles(QStringList titles) { m_titles = std::move(titles); }
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The row at `row`; throws std::out_of_range past the last row.
    const OrderHeader &header(int row) const;
    // Ticks or unticks a row (nothing for a row that cannot be ticked).
    void setTicked(int row, bool ticked);
    bool canTick(int row) const;
    // Orders the rows by a sortable column.
    void sortBy(int column, bool ascending);
    static bool isSortable(int column);
    void tapRow(int row) const { rowTapped(row); }

    // The cells' texts.
    static QString orderCodeText(const OrderHeader &header);
    // "HH:mm" from a start time of 14 digits; "" for anything shorter.
    static QString startTimeText(const OrderHeader &header);
    QString totalText(const OrderHeader &header) const;

private:
    int m_decimalDigits;
    QStringList m_titles;
};

} // namespace brevane

#pragma once

#include "app/domain/data_table/data_table_source.h"
#include "app/domain/order/order_item.h"

namespace brevane {

// The rows of the grid of one order's lines: number, product with its options and toppings,
// quantity, unit price and total, all with what their toppings add. Lines cannot be ticked.
class OrderDetailDataTableSource : public DataTableSource<OrderItem>
{
    Q_OBJECT
public:
    enum Column { No, Menu, Quantity, Price, Total, ColumnCount };

    explicit OrderDetailDataTableSource(int decimalDigits, QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The column titles, already translated.
    void setColumnTitles(QStringList titles) { m_titles = std::move(titles); }
    QVariant data(const QModelIndex &index, int role) const override;

    const OrderItem &line(int row) const;
    void sortBy(int column, bool ascending);
    // The product's name and, one per row, what the line carries under it.
    static QString menuText(const OrderItem &line);

private:
    int m_decimalDigits;
    QStringList m_titles;
};

} // namespace brevane

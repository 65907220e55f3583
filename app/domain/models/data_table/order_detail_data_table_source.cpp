/*
 * Presents the lines of one order as a flat, read-only grid. The view asks for cells through
 * data(), which reads the row's item from the base class and turns it into text, formatting money
 * with the decimal digits given at construction. Sorting goes back to the items themselves, so its
 * keys are raw values and not the cell texts.
 */
#include "app/domain/models/data_table/order_detail_data_table_source.h"

#include "app/core/pipe.h"

#include <stdexcept>

namespace brevane {

OrderDetailDataTableSource::OrderDetailDataTableSource(int decimalDigits, QObject *parent)
    : DataTableSource<OrderItem>(parent), m_decimalDigits(decimalDigits)
{
}

QVariant OrderDetailDataTableSource::headerData(int section, Qt::Orientation orientation,
                                                int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_titles.size())
        return {};
    return m_titles.at(section);
}

int OrderDetailDataTableSource::columnCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : ColumnCount;
}

const OrderItem &OrderDetailDataTableSource::line(int row) const
{
    if (row < 0 || row >= items().size())
        throw std::out_of_range("index > _desserts.length");
    return items().at(row);
}

QString OrderDetailDataTableSource::menuText(const OrderItem &line)
{
    // A line without a product still gets an empty first row, so its toppings start on the second.
    QStringList rows{line.product ? line.product->name : QString()};
    rows += line.displayToppingTitleArrow();
    return rows.join(QLatin1Char('\n'));
}

QVariant OrderDetailDataTableSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= items().size() || role != Qt::DisplayRole)
        return {};
    const OrderItem &it = items().at(index.row());
    switch (index.column()) {
    case No:
        return it.orderNo();
    case Menu:
        return menuText(it);
    case Quantity:
        return QString::number(it.quantity);
    // The unit price is the line's total with toppings divided by its quantity: a total of 30 plus
    // toppings of 6 on 3 units shows 12 here and 36 under Total.
    case Price:
        return Pipe::currencyFormat(it.priceWithToppings(), m_decimalDigits);
    case Total:
        return Pipe::currencyFormat(it.totalPriceWithToppings(), m_decimalDigits);
    default:
        return {};
    }
}

void OrderDetailDataTableSource::sortBy(int column, bool ascending)
{
    switch (column) {
    case No:
        sort([](const OrderItem &it) { return it.orderNo(); }, ascending);
        break;
    case Menu:
        sort([](const OrderItem &it) { return it.product ? it.product->name : QString(); },
             ascending);
        break;
    case Quantity:
        // Compared as a number, so 9 comes before 10.
        sort([](const OrderItem &it) { return it.quantity; }, ascending);
        break;
    case Price:
        sort([](const OrderItem &it) { return it.priceWithToppings(); }, ascending);
        break;
    case Total:
        sort([](const OrderItem &it) { return it.totalPriceWithToppings(); }, ascending);
        break;
    default:
        break;
    }
}

} // namespace brevane

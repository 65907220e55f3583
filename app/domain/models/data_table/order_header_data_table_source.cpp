/*
 * Presents order headers as a flat grid whose first column also carries a tick box. Cell texts are
 * built on demand from the header of the row. A tick arrives through setData() or setTicked(), is
 * stored in the header's own selected flag and is then reported to the base class with the old and
 * new state. canTick() guards both reading and writing of that state, so a row in CheckBill status
 * neither shows a box nor accepts a tick.
 */
#include "app/domain/models/data_table/order_header_data_table_source.h"

#include "app/core/pipe.h"

#include <QDateTime>

#include <stdexcept>

namespace brevane {

OrderHeaderDataTableSource::OrderHeaderDataTableSource(int decimalDigits,
                                                       SelectChanged onSelectChanged,
                                                       TapRow onTapRow, QObject *parent)
    : DataTableSource<OrderHeader>(parent, std::move(onSelectChanged), std::move(onTapRow)),
      m_decimalDigits(decimalDigits)
{
}

QVariant OrderHeaderDataTableSource::headerData(int section, Qt::Orientation orientation,
                                                int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_titles.size())
        return {};
    return m_titles.at(section);
}

int OrderHeaderDataTableSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const OrderHeader &OrderHeaderDataTableSource::header(int row) const
{
    if (row < 0 || row >= items().size())
        throw std::out_of_range("index > _desserts.length");
    return items().at(row);
}

QString OrderHeaderDataTableSource::orderCodeText(const OrderHeader &header)
{
    // Number 12 with third-party code A7 gives "12 (A7)"; an empty third-party code adds no
    // brackets.
    QString text = header.orderCode ? QString::number(*header.orderCode) : QString();
    if (header.thirdPartCode && !header.thirdPartCode->isEmpty())
        text += QStringLiteral(" (") + *header.thirdPartCode + QLatin1Char(')');
    return text;
}

QString OrderHeaderDataTableSource::startTimeText(const OrderHeader &header)
{
    // yyyyMMddHHmmss; a shorter or missing time shows nothing.
    const QString at = header.startAt.value_or(QString());
    // The slices below need 14 characters; characters after the 14th are ignored.
    if (at.size() < 14)
        return {};
    // Spaces separate the fields to match the parse pattern: 20240105183000 becomes "2024 01 05 18
    // 30 00" and is shown as 18:30.
    const QString spaced = at.mid(0, 4) + QLatin1Char(' ') + at.mid(4, 2) + QLatin1Char(' ') +
                           at.mid(6, 2) + QLatin1Char(' ') + at.mid(8, 2) + QLatin1Char(' ') +
                           at.mid(10, 2) + QLatin1Char(' ') + at.mid(12, 2);
    const QDateTime time = QDateTime::fromString(spaced, QStringLiteral("yyyy MM dd HH mm ss"));
    // Fourteen characters may still be no real time, such as a month of 13; the cell then stays
    // empty.
    if (!time.isValid())
        return {};
    return Pipe::dateFormat(time, QStringLiteral("HH:mm"));
}

QString OrderHeaderDataTableSource::totalText(const OrderHeader &header) const
{
    return Pipe::currencyFormat(header.totalByPrice + header.totalTaxInclude, m_decimalDigits);
}

bool OrderHeaderDataTableSource::canTick(int row) const
{
    // The range test comes first, so a row outside the list is refused before its status is read.
    return row >= 0 && row < items().size() &&
           items().at(row).orderStatus != OrderStatus::CheckBill;
}

void OrderHeaderDataTableSource::setTicked(int row, bool ticked)
{
    if (!canTick(row))
        return;
    OrderHeader &h = mutableItems()[row];
    // The old state must be read before the write, because the notification passes both. It is
    // sent even when the two are equal.
    const bool was = h.selected;
    h.selected = ticked;
    rowSelectionChanged(row, was, ticked);
}

QVariant OrderHeaderDataTableSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= items().size())
        return {};
    const OrderHeader &h = items().at(index.row());
    // For a row that cannot be ticked, this role falls through to the next test and gets an empty
    // value, so the view draws no box.
    if (role == Qt::CheckStateRole && index.column() == OrderNo && canTick(index.row()))
        return h.selected ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case OrderNo:
        return orderCodeText(h);
    case Staff:
        return h.staffName;
    case Time:
        return startTimeText(h);
    case Table:
        // An order without a table shows "~", but sortBy() orders it as empty text.
        return h.tableName.value_or(QStringLiteral("~"));
    case Guest:
        return QString::number(h.guest);
    case Total:
        return totalText(h);
    case PrintCheck:
        return h.orderStatus == OrderStatus::PrintCheck ? QStringLiteral("*") : QString();
    default:
        return {};
    }
}

bool OrderHeaderDataTableSource::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != OrderNo || !canTick(index.row()))
        return false;
    // Anything but a full check, a partial one included, unticks the row.
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags OrderHeaderDataTableSource::flags(const QModelIndex &) const
{
    // The tick box is drawn from the check state and ticked by the grid's tap on the cell, so a
    // tap on the box itself does not tick twice.
    return Qt::ItemIsEnabled;
}

bool OrderHeaderDataTableSource::isSortable(int column)
{
    // This relies on the enum order: the sortable columns must stay contiguous from OrderNo to
    // Total, and each needs a case in sortBy().
    return column >= OrderNo && column <= Total;
}

void OrderHeaderDataTableSource::sortBy(int column, bool ascending)
{
    switch (column) {
    case OrderNo:
        // An order without a number sorts as 0.
        sort([](const OrderHeader &h) { return h.orderCode.value_or(0); }, ascending);
        break;
    case Staff:
        sort([](const OrderHeader &h) { return h.staffName; }, ascending);
        break;
    case Time:
        // With year first and fixed-width digits, text order is also time order; a missing time
        // counts as empty text.
        sort([](const OrderHeader &h) { return h.startAt.value_or(QString()); }, ascending);
        break;
    case Table:
        sort([](const OrderHeader &h) { return h.tableName.value_or(QString()); }, ascending);
        break;
    case Guest:
        sort([](const OrderHeader &h) { return h.guest; }, ascending);
        break;
    case Total:
        sort([](const OrderHeader &h) { return h.totalByPrice; }, ascending);
        break;
    default:
        break;
    }
}

} // namespace brevane

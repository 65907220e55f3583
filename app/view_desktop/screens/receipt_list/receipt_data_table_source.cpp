/*
 * Feeds the receipt grid and tracks which row is highlighted. show() is the entry point: it first
 * asks isShowing() whether the list is the one already held, then either replaces the rows or only
 * moves the highlight. The view reads the outcome through data(), which takes texts from
 * cellText() and colours from the tip and m_selectedRow.
 */
#include "app/view_desktop/screens/receipt_list/receipt_data_table_source.h"

#include "app/core/common_color.h"
#include "app/view_desktop/screens/receipt_list/receipt_list_util.h"

#include <QColor>

#include <utility>

namespace brevane {

ReceiptDataTableSource::ReceiptDataTableSource(TapRow onTapRow, QObject *parent)
    : DataTableSource<Receipt>(parent, {}, std::move(onTapRow))
{
}

// The table is flat, so a valid parent, meaning a cell, has no columns beneath it.
int ReceiptDataTableSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Indexed by Column. The shares add up to 14, so the total column gets 3/14 of the width; an
// unknown column gets 0.
int ReceiptDataTableSource::flex(int column)
{
    static constexpr int flexes[ColumnCount] = {1, 1, 2, 2, 2, 1, 2, 3};
    return column >= 0 && column < ColumnCount ? flexes[column] : 0;
}

// Must follow the order of Column, as flex() does. An unknown column gives an empty string and not
// null, so the result can be turned into a QString directly.
const char *ReceiptDataTableSource::headerKey(int column)
{
    static constexpr const char *keys[ColumnCount] = {
        "status", "checkNo", "staff", "time", "table", "guest", "payment.tip", "payment.total"};
    return column >= 0 && column < ColumnCount ? keys[column] : "";
}

QString ReceiptDataTableSource::statusText(const Receipt &receipt)
{
    const bool checkBill = receipt.status == ReceiptStatus::CheckBill;
    if (receipt.isDeleted)
        return checkBill ? QStringLiteral("D-C") : QStringLiteral("D");
    return checkBill ? QStringLiteral("C") : QString();
}

QString ReceiptDataTableSource::cellText(const Receipt &receipt, int column)
{
    switch (column) {
    case Status:
        return statusText(receipt);
    case CheckNo:
        return QString::number(receipt.checkNumber);
    case Staff:
        return receipt.staffName;
    case Time:
        return receipt.displayOpenAt();
    case Table:
        return receipt.displayTableName();
    case Guest:
        return QString::number(receipt.guest);
    case Tip:
        return receiptAmount(receipt.tip);
    case Total:
        return receiptAmount(receipt.billTotalPriceExcludePromotionsAndIncludeTax);
    default:
        return {};
    }
}

// Roles other than text and background get an empty value. Green is tested first, so the table
// cell of a tipped receipt stays green even when its row is selected.
QVariant ReceiptDataTableSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= items().size())
        return {};
    const Receipt &row = items().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(row, index.column());
    case Qt::BackgroundRole:
        // The table cell turns green once the receipt has a tip.
        if (index.column() == Table && row.tip > 0)
            return QColor(CommonColor::malachite);
        return QColor(index.row() == m_selectedRow ? CommonColor::greyLight : CommonColor::white);
    default:
        return {};
    }
}

bool ReceiptDataTableSource::isShowing(const QList<Receipt> &receipts) const
{
    // The holder hands its list on in every state without copying it, so the same list shares
    // its storage with the one shown.
    return receipts.size() == items().size() &&
           (receipts.isEmpty() || receipts.constData() == items().constData());
}

// Needs full equality, so a receipt that shares the check number but differs in content isn't
// highlighted. With equal entries the first one wins.
int ReceiptDataTableSource::findRow(const std::optional<Receipt> &receipt) const
{
    if (!receipt)
        return -1;
    // The check number first: comparing whole receipts is dearer than comparing a number.
    const QList<Receipt> &rows = items();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).checkNumber == receipt->checkNumber && rows.at(i) == *receipt)
            return int(i);
    }
    return -1;
}

int ReceiptDataTableSource::rowOf(qint64 checkNumber) const
{
    const QList<Receipt> &rows = items();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).checkNumber == checkNumber)
            return int(i);
    }
    return -1;
}

// Announces only the background, since a moved highlight changes no text. Row -1 is skipped, which
// lets show() pass "no row" without a check.
void ReceiptDataTableSource::redrawRow(int row)
{
    if (row >= 0 && row < rowCount())
        Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::BackgroundRole});
}

void ReceiptDataTableSource::show(const QList<Receipt> &receipts,
                                  const std::optional<Receipt> &selected)
{
    if (!isShowing(receipts)) {
        // Cleared before the rows change, so that the old index can't highlight an unrelated row
        // of the new list in the meantime.
        m_selectedRow = -1;
        setData(receipts);
        // The grid draws every row afresh after a new list.
        m_selectedRow = findRow(selected);
        return;
    }
    // Tests the highlighted row first, which spares the search when the selection is unchanged.
    const int now = m_selectedRow >= 0 && selected && items().at(m_selectedRow) == *selected
                        ? m_selectedRow
                        : findRow(selected);
    if (now == m_selectedRow)
        return;
    // Moving from row 2 to row 5 redraws those two rows; dropping the selection redraws row 2
    // alone.
    const int before = std::exchange(m_selectedRow, now);
    redrawRow(before);
    redrawRow(now);
}

} // namespace brevane

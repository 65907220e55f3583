#pragma once

#include "app/domain/data_table/data_table_source.h"
#include "app/domain/receipt/receipt.h"

#include <QList>

#include <optional>

namespace brevane {

// The rows of the receipt grid: one per receipt of the day, in the order the server sent them,
// with the selected receipt's row on grey and the table cell green once the receipt has a tip.
// The rows are the holder's list itself, not a copy of it.
class ReceiptDataTableSource : public DataTableSource<Receipt>
{
    Q_OBJECT
public:
    enum Column { Status, CheckNo, Staff, Time, Table, Guest, Tip, Total, ColumnCount };

    explicit ReceiptDataTableSource(TapRow onTapRow = {}, QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // The cell's text (DisplayRole) and its background colour (BackgroundRole).
    QVariant data(const QModelIndex &index, int role) const override;

    // Shows `receipts` with the row of `selected` highlighted. The list the grid shows already
    // (the holder hands the same list on with another selection) keeps its rows: only the rows
    // whose highlight changes are redrawn. Any other list replaces the rows.
    void show(const QList<Receipt> &receipts, const std::optional<Receipt> &selected);
    // Whether `receipts` is the very list shown now.
    bool isShowing(const QList<Receipt> &receipts) const;
    // The highlighted row, or -1.
    int selectedRow() const { return m_selectedRow; }
    // The row of the receipt with that check number, or -1.
    int rowOf(qint64 checkNumber) const;
    const Receipt &receipt(int row) const { return items().at(row); }
    void tapRow(int row) const { rowTapped(row); }

    // The column's share of the row's width, and its header's translation key.
    static int flex(int column);
    static const char *headerKey(int column);
    // The text of the status column: "D" for a deleted receipt ("D-C" for a deleted checked
    // bill), "C" for a checked bill, else nothing.
    static QString statusText(const Receipt &receipt);
    static QString cellText(const Receipt &receipt, int column);

private:
    int findRow(const std::optional<Receipt> &receipt) const;
    void redrawRow(int row);

    int m_selectedRow = -1;
};

} // namespace brevane

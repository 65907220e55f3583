/*
 * Builds the slip as one list of print rows: a banner, the header, then up to three tables with
 * dash lines between them. The constructor only hands the result of the static rows() to
 * PrintDocument::fill, so the rows can also be had without a widget. Each table depends on its
 * optional block in the report, while the dash lines are added either way. A table opens with the
 * block's totals and then gives each entry its own group of rows, closed by the reason.
 */
#include "app/printing/documents/settle_deleted_data.h"

#include "app/core/translator.h"
#include "app/printing/documents/document_rows.h"
#include "app/printing/documents/print_document.h"

#include <functional>

namespace brevane {

namespace {

// A deleted line's toppings: the first level with ">" (or ">>" when it has a second level), the
// second level with ">>>" under each; deeper levels are not printed.
void toppingRows(QList<QStringList> &table, const settle_report::DeletedOrderItem &line,
                 const std::function<QString(double)> &amount)
{
    // The flag hasLevel2 picks only the prefix; the second level is printed from the list itself.
    // A topping "Cheese" gives "  >Cheese", or "    >>Cheese" with the flag set. Each row has
    // three cells to fit the deleted-lines table.
    for (const settle_report::DeletedOrderItem &topping : line.toppings) {
        const QString prefix = topping.hasLevel2 ? QStringLiteral("    >>") : QStringLiteral("  >");
        table.append({prefix + topping.menuName, QString::number(topping.subQuantity),
                      amount(topping.subTotalAmount)});
        for (const settle_report::DeletedOrderItem &second : topping.toppings)
            table.append({QStringLiteral("      >>>") + second.menuName,
                          QString::number(second.subQuantity), amount(second.subTotalAmount)});
    }
}

} // namespace

SettleDeletedData::SettleDeletedData(const Pos &pos, const User &user, const SettleReport &report,
                                     QWidget *parent)
    : QWidget(parent)
{
    PrintDocument::fill(this, rows(pos, user, report));
}

PrintRows SettleDeletedData::rows(const Pos &pos, const User &user, const SettleReport &report)
{
    const auto currency = PrinterUtil::currencyOf(pos);
    // The currency is captured by copy, so the function object handed to toppingRows does not
    // depend on a reference to the local.
    const std::function<QString(double)> amount = [currency](double value) {
        return PrinterUtil::amountWithSymbol(value, currency);
    };
    const QString number = DocumentRows::label("number") + QStringLiteral(": ");

    PrintRows rows;
    rows.push_back(PrinterUtil::posPrinterStatus(
        QStringLiteral(" ") + DocumentRows::label("deletedSlip") + QStringLiteral(" ")));
    for (auto &row : PrinterUtil::posHeader(pos, user, false))
        rows.push_back(std::move(row));
    rows.push_back(PrinterUtil::createDashLine());

    // Without the block the whole table is left out, its heading included; a block with no items
    // still prints its totals row.
    if (report.deletedOrderList) {
        const auto &block = *report.deletedOrderList;
        // Quantity and total come from the block and are not summed from its items. The empty
        // second cell keeps the row at the four columns that the delete table's alignment and
        // widths are used with.
        QList<QStringList> table{{DocumentRows::label("deleteOrder"), QString(),
                                  QString::number(block.quantity), amount(block.totalAmount)}};
        for (const settle_report::DeletedOrder &order : block.items) {
            // Two rows per order: with time "12:30", staff "Ann" and sequence 7, the first holds
            // "12:30 Ann", the number label with 7, an empty cell and the amount. The second holds
            // only the indented reason.
            table.append({order.deletedAt + QStringLiteral(" ") + order.staffName,
                          number + QString::number(order.orderSequence), QString(),
                          amount(order.subTotalAmount)});
            table.append({QStringLiteral("  ") + order.reason, QString(), QString(), QString()});
        }
        rows.push_back(PrinterUtil::addTablePrinting(table, PrinterUtil::deleteTableAlign,
                                                     PrinterUtil::deleteTableSize()));
    }
    rows.push_back(PrinterUtil::createDashLine());

    if (report.deletedOrderItemList) {
        const auto &block = *report.deletedOrderItemList;
        // This table has three columns, not four, so every row added below, including those from
        // toppingRows, must have three cells.
        QList<QStringList> table{{DocumentRows::label("deleteOrderItem"),
                                  QString::number(block.quantity), amount(block.totalAmount)}};
        for (const settle_report::DeletedOrderItem &line : block.items) {
            // The order number can take the last column here because the line's amount is printed
            // on the next row.
            table.append({line.deletedAt + QStringLiteral(" ") + line.staffName,
                          QStringLiteral(" "), number + QString::number(line.orderSequence)});
            table.append({QStringLiteral("  ") + line.menuName, QString::number(line.subQuantity),
                          amount(line.subTotalAmount)});
            // Toppings go in before the reason, so they stand directly under their menu line and
            // the reason ends the group.
            toppingRows(table, line, amount);
            table.append({QStringLiteral("    ") + line.reason, QString(), QString()});
        }
        rows.push_back(PrinterUtil::addTablePrinting(table, PrinterUtil::deleteOrderItemTableAlign,
                                                     PrinterUtil::deleteOrderItemTableSize()));
    }
    rows.push_back(PrinterUtil::createDashLine());

    if (report.deletedReceiptList) {
        const auto &block = *report.deletedReceiptList;
        // Voided receipts share the alignment and widths of the deleted orders, so their rows must
        // keep the same four cells.
        QList<QStringList> table{{DocumentRows::label("voidSlip"), QString(),
                                  QString::number(block.quantity), amount(block.totalAmount)}};
        for (const settle_report::DeletedReceipt &receipt : block.items) {
            table.append({receipt.deletedAt + QStringLiteral(" ") + receipt.staffName,
                          number + QString::number(receipt.receiptNumber), QString(),
                          amount(receipt.subTotalAmount)});
            table.append({QStringLiteral("  ") + receipt.reason, QString(), QString(), QString()});
        }
        rows.push_back(PrinterUtil::addTablePrinting(table, PrinterUtil::deleteTableAlign,
                                                     PrinterUtil::deleteTableSize()));
    }
    return rows;
}

} // namespace brevane

/*
 * Turns the counted cash lines into a three-column table and fills the widget with it.
 * cashTableRows does the work as a static function without state, so another document can take the
 * same rows; the constructor only hands them to PrintDocument::fill. Header and body are separate
 * tables split by a dash line, and share one alignment and one set of widths so that their columns
 * line up.
 */
#include "app/printing/documents/cash_in_out_print_check_content.h"

#include "app/core/translator.h"
#include "app/printing/documents/print_document.h"

namespace brevane {

CashInOutPrintCheckContent::CashInOutPrintCheckContent(const Pos &pos,
                                                       const QList<CashInOut> &lines,
                                                       QWidget *parent)
    : QWidget(parent)
{
    PrintDocument::fill(this, cashTableRows(pos, lines));
}

PrintRows CashInOutPrintCheckContent::cashTableRows(const Pos &pos, const QList<CashInOut> &lines)
{
    const auto currency = PrinterUtil::currencyOf(pos);
    const auto amount = [&currency](double value) {
        return PrinterUtil::plainAmount(value, currency);
    };
    const auto widths = PrinterUtil::threeColumnSizeDefault();
    const auto &alignment = PrinterUtil::cashInOutAlignment;

    PrintRows rows;
    rows.push_back(PrinterUtil::addTablePrinting(
        {{brevane::tr(QStringLiteral("printTemplate.settleReport.moneyType")),
          brevane::tr(QStringLiteral("printTemplate.settleReport.quantity")),
          brevane::tr(QStringLiteral("printTemplate.settleReport.total"))}},
        alignment, widths));
    rows.push_back(PrinterUtil::createDashLine());

    // Lines are taken whatever their payment type, and totalAmountByPrice is added as it stands,
    // not multiplied by the quantity. Quantities 3 and 2 with amounts 30 and 10 give a total row
    // of 5 and 40; without lines the total row is still added, built from zeros.
    QList<QStringList> lineRows;
    qint64 quantity = 0;
    double total = 0.0;
    for (const CashInOut &line : lines) {
        lineRows.append(
            {line.paymentName, QString::number(line.quantity), amount(line.totalAmountByPrice)});
        quantity += line.quantity;
        total += line.totalAmountByPrice;
    }
    lineRows.append({QStringLiteral("[") +
                         brevane::tr(QStringLiteral("printTemplate.settleReport.moneyTotal")) +
                         QStringLiteral("]"),
                     QString::number(quantity), amount(total)});
    rows.push_back(PrinterUtil::addTablePrinting(lineRows, alignment, widths));
    rows.push_back(PrinterUtil::createDashLine());
    return rows;
}

} // namespace brevane

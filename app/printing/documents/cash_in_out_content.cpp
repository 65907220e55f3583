/*
 * Builds the rows of the slip from the movements and puts them into the widget itself. The
 * constructor passes the result of rows() to PrintDocument::fill, and rows() calls sectionRows
 * once for cash in and once for cash out, with dash lines around them. Both functions are static
 * and keep no state, so the rows can be had without creating the widget.
 */
#include "app/printing/documents/cash_in_out_content.h"

#include "app/core/translator.h"
#include "app/printing/documents/print_document.h"

namespace brevane {

CashInOutContent::CashInOutContent(const Pos &pos, const User &user, const QList<CashInOut> &lines,
                                   QWidget *parent)
    : QWidget(parent)
{
    PrintDocument::fill(this, rows(pos, user, lines));
}

// Makes one pass over the lines, counting and adding up the matching ones while it collects their
// rows, then puts the title row with count and sum on top. For "CashIn" with the lines CashIn 10,
// CashOut 3 and CashIn 5.5, the title row has count 2 and sum 15.5, followed by two movement rows.
QList<QStringList> CashInOutContent::sectionRows(const Pos &pos, const QList<CashInOut> &lines,
                                                 const QString &paymentType)
{
    const auto currency = PrinterUtil::currencyOf(pos);
    const QString unit = currency ? currency->unit : QString();
    const bool cashIn = paymentType == QLatin1String("CashIn");
    const QString title =
        brevane::tr(cashIn ? QStringLiteral("printTemplate.settleReport.cashIn")
                           : QStringLiteral("printTemplate.settleReport.cashOut"));

    QList<QStringList> movements;
    qint64 count = 0;
    double sum = 0.0;
    for (const CashInOut &line : lines) {
        if (line.paymentType != paymentType)
            continue;
        ++count;
        sum += line.totalAmountByPrice;
        // The empty middle cell keeps the movement at three cells, so its amount falls in the same
        // column as the sum above.
        movements.append(
            {brevane::tr(QStringLiteral("printTemplate.settleReport.arrow")) + line.paymentName,
             QString(), PrinterUtil::plainAmount(line.totalAmountByPrice, currency) + unit});
    }
    if (count == 0) {
        // An empty cash-out section shows its zero with the unit, an empty cash-in one without.
        return {{title, QStringLiteral("0"),
                 cashIn ? QStringLiteral("0") : QStringLiteral("0") + unit}};
    }
    QList<QStringList> rows{
        {title, QString::number(count), PrinterUtil::plainAmount(sum, currency)}};
    rows.append(movements);
    return rows;
}

PrintRows CashInOutContent::rows(const Pos &pos, const User &user, const QList<CashInOut> &lines)
{
    const auto widths = PrinterUtil::threeColumnSizeDefault();
    const auto &alignment = PrinterUtil::threeColumnAlignDefault;

    PrintRows rows;
    rows.push_back(PrinterUtil::posPrinterStatus(
        QStringLiteral(" ") + brevane::tr(QStringLiteral("printTemplate.settleReport.cashInOut")) +
        QStringLiteral(" ")));
    for (auto &row : PrinterUtil::posHeader(pos, user))
        rows.push_back(std::move(row));
    rows.push_back(PrinterUtil::createDashLine());
    // sectionRows gives at least the title row, so the section is printed even when nothing
    // matches.
    rows.push_back(PrinterUtil::addTablePrinting(sectionRows(pos, lines, QStringLiteral("CashIn")),
                                                 alignment, widths));
    rows.push_back(PrinterUtil::createDashLine());
    rows.push_back(PrinterUtil::addTablePrinting(sectionRows(pos, lines, QStringLiteral("CashOut")),
                                                 alignment, widths));
    rows.push_back(PrinterUtil::createDashLine());
    return rows;
}

} // namespace brevane

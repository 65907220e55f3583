/*
 * Assembles the slip as a list of rows and lays them out in the widget itself. The constructor
 * passes the result of the static rows() to PrintDocument::fill, so the rows can also be had
 * without making the widget.
 */
#include "app/printing/documents/open_pos_content.h"

#include "app/core/translator.h"
#include "app/printing/documents/cash_in_out_print_check_content.h"
#include "app/printing/documents/print_document.h"

namespace brevane {

OpenPosContent::OpenPosContent(const Pos &pos, const User &user, const QList<CashInOut> &lines,
                               QWidget *parent)
    : QWidget(parent)
{
    PrintDocument::fill(this, rows(pos, user, lines));
}

PrintRows OpenPosContent::rows(const Pos &pos, const User &user, const QList<CashInOut> &lines)
{
    PrintRows rows;
    // Inside a QWidget subclass a plain tr would find QObject::tr first, so the namespace is
    // spelled out here.
    rows.push_back(PrinterUtil::posPrinterStatus(
        QStringLiteral(" ") + brevane::tr(QStringLiteral("printTemplate.settleReport.open")) +
        QStringLiteral(" ")));
    for (auto &row : PrinterUtil::posHeader(pos, user))
        rows.push_back(std::move(row));
    rows.push_back(PrintDocument::headerLabelRow(
        brevane::tr(QStringLiteral("printTemplate.settleReport.openCash")) + QStringLiteral(":"),
        PrinterUtil::plainAmount(pos.openCash, PrinterUtil::currencyOf(pos))));
    rows.push_back(PrintDocument::gap(10));
    for (auto &row : CashInOutPrintCheckContent::cashTableRows(pos, lines))
        rows.push_back(std::move(row));
    return rows;
}

} // namespace brevane

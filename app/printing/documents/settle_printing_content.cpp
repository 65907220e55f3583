#include "app/printing/documents/settle_printing_content.h"

#include "app/core/translator.h"
#include "app/domain/settlement/payment_child_rows.h"
#include "app/printing/documents/print_document.h"

namespace brevane {

SettlePrintingContent::SettlePrintingContent(const Pos &pos, const User &user,
                                             const SettleReport &report,
                                             const std::optional<QString> &headingText,
                                             const std::optional<QString> &reportKind,
                                             QWidget *parent)
    : QWidget(parent)
{
    PrintDocument::fill(this, rows(pos, user, report, headingText, reportKind));
}

PrintRows SettlePrintingContent::rows(const Pos &pos, const User &user, const SettleReport &report,
                                      const std::optional<QString> &headingText,
                                      const std::optional<QString> &reportKind)
{
    const auto currency = PrinterUtil::currencyOf(pos);
    const int digits = currency ? int(currency->decimalDigit) : 0;
    const auto amount = [&currency](double value) {
        return PrinterUtil::plainAmount(value, currency);
    };
    const auto count = [](qint64 value) { return QString::number(value); };
    const auto standard = PrinterUtil::threeColumnSizeDefault();
    const auto &left = PrinterUtil::threeColumnAlignDefault;
    const auto &right = PrinterUtil::cashInOutAlignment;
    const bool daily = reportKind == QLatin1String(kDailyReport);

    // A payment type the report lacks prints with a count and an amount of 0.
    const auto payment = [&report](PaymentType type) { return report.paymentOf(type); };
    // A payment row followed by the rows of the type's masters.
    const auto paymentRows = [&](QList<QStringList> &table, const char *key, PaymentType type,
                                 std::optional<double> amountOverride = std::nullopt) {
        const settle_report::Payment entry = payment(type);
        table.append({PrintDocument::settleReportLabel(key), count(entry.quantity),
                      amount(amountOverride.value_or(entry.totalAmount))});
        table.append(getChildOfPaymentData(entry, digits));
    };

    PrintRows rows;
    rows.push_back(PrinterUtil::posPrinterStatus(
        QStringLiteral(" ") + PrintDocument::settleReportLabel(daily ? "dailyReport" : "settle") +
        QStringLiteral(" ")));
    rows.push_back(
        PrinterUtil::addCenterText(daily ? headingText.value_or(QString())
                                         : PrintDocument::settleReportLabel("settleReport")));
    for (auto &row : PrinterUtil::posHeader(pos, user, true, report.settleNumber))
        rows.push_back(std::move(row));
    rows.push_back(PrinterUtil::rowSpacing(
        PrintDocument::settleReportLabel("openCash") + QStringLiteral(":"), amount(pos.openCash)));
    rows.push_back(PrintDocument::pairRow(
        PrintDocument::settleReportLabel("guest") + QStringLiteral(":"), count(report.guest),
        PrintDocument::settleReportLabel("avSales") + QStringLiteral(":"),
        amount(report.averageSales)));
    rows.push_back(PrintDocument::pairRow(
        PrintDocument::settleReportLabel("group") + QStringLiteral(":"), count(report.group),
        PrintDocument::settleReportLabel("totalQuantity") + QStringLiteral(":"),
        count(report.menuCount)));
    rows.push_back(PrinterUtil::breakLine());
    rows.push_back(PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("netSales"),
                                           amount(report.netSales)));
    rows.push_back(PrinterUtil::createDashLine());
    rows.push_back(PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("subTotal"),
                                           amount(report.subtotal)));

    QList<QStringList> discounts;
    paymentRows(discounts, "itemDiscount", PaymentType::ItemDiscount);
    paymentRows(discounts, "discount", PaymentType::Discount);
    paymentRows(discounts, "serviceCharge", PaymentType::Service, report.serviceCharge);
    discounts.append({PrintDocument::settleReportLabel("VatExclusive"), QString(),
                      amount(report.totalTaxExclude)});
    rows.push_back(PrinterUtil::addTablePrinting(discounts, left, standard));

    QList<QStringList> taxes;
    for (const ReceiptTax &tax : report.taxList)
        taxes.append({QStringLiteral("   (") + tax.taxName, amount(tax.totalPrice),
                      amount(tax.taxValue) + QStringLiteral(")")});
    rows.push_back(
        PrinterUtil::addTablePrinting(taxes, left, PrinterUtil::threeColumnSizeMiddle()));
    rows.push_back(PrinterUtil::createDashLine());
    rows.push_back(
        PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("total"), amount(report.total)));
    rows.push_back(PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("totalWithTip"),
                                           amount(report.totalWithTip)));
    rows.push_back(PrinterUtil::createDashLine());
    rows.push_back(PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("vatTotal"),
                                           amount(report.totalVat)));
    rows.push_back(PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("serviceCharge"),
                                           amount(report.serviceCharge)));
    rows.push_back(PrinterUtil::createDashLine());
    rows.push_back(PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("netSales"),
                                           amount(report.netSales)));
    rows.push_back(PrinterUtil::createDashLine());

    QList<QStringList> payments;
    payments.append({PrintDocument::settleReportLabel("cashWithVat"),
                     count(report.cashPaymentCount), amount(report.cashAmount)});
    payments.append(
        {PrintDocument::settleReportLabel("cashTip"), QString(), amount(report.cashTip)});
    payments.append(
        {PrintDocument::settleReportLabel("cashTotal"), QString(), amount(report.cashPayment)});
    paymentRows(payments, "creditCard", PaymentType::Credit);
    payments.append(
        {PrintDocument::settleReportLabel("creditCardTip"), QString(), amount(report.creditTip)});
    paymentRows(payments, "coupon", PaymentType::Voucher);
    paymentRows(payments, "unpaid", PaymentType::Unpaid);
    paymentRows(payments, "eMoney", PaymentType::EMoney);
    payments.append({PrintDocument::settleReportLabel("others"), QString(), amount(report.others)});
    rows.push_back(PrinterUtil::addTablePrinting(payments, left, standard));
    rows.push_back(PrinterUtil::createDashLine());

    QList<QStringList> cashMoves;
    paymentRows(cashMoves, "cashIn", PaymentType::CashIn);
    paymentRows(cashMoves, "cashOut", PaymentType::CashOut);
    rows.push_back(PrinterUtil::addTablePrinting(cashMoves, left, standard));
    rows.push_back(PrinterUtil::createDashLine());

    rows.push_back(PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("cashTip"),
                                           amount(report.cashTip)));
    rows.push_back(PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("creditCardTip"),
                                           amount(report.creditTip)));
    rows.push_back(PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("tipTotal"),
                                           amount(report.tipTotal)));
    rows.push_back(PrinterUtil::createDashLine());

    // The report's difference is what the drawer lacks; the slip prints what it holds over.
    const double overShort = report.difference == 0.0 ? 0.0 : -report.difference;
    const double netCash = report.drawerMustHave - report.tipTotal;
    rows.push_back(PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("drawerMustHave"),
                                           amount(report.drawerMustHave)));
    rows.push_back(PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("cashOnHand"),
                                           amount(report.cashOnHand)));
    rows.push_back(
        PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("difference"), amount(overShort)));
    rows.push_back(
        PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("netCash"), amount(netCash)));
    rows.push_back(PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("remainingCash"),
                                           amount(netCash - report.tomorrowOpenCash)));
    rows.push_back(PrinterUtil::breakLine());
    rows.push_back(PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("tommorrowOpenCash"),
                                           amount(report.tomorrowOpenCash)));
    rows.push_back(PrinterUtil::rowSpacing(PrintDocument::settleReportLabel("bankDeposit"),
                                           amount(report.bankDeposit)));
    rows.push_back(PrinterUtil::breakLine());

    if (report.deletedOrderList) {
        // A block the report leaves out counts as an empty one.
        const auto items =
            report.deletedOrderItemList.value_or(settle_report::DeletedOrderItemList{});
        const auto receipts =
            report.deletedReceiptList.value_or(settle_report::DeletedReceiptList{});
        rows.push_back(PrinterUtil::addTablePrinting(
            {{PrintDocument::settleReportLabel("deleteOrder"),
              count(report.deletedOrderList->quantity),
              amount(report.deletedOrderList->totalAmount)},
             {PrintDocument::settleReportLabel("deleteOrderItem"), count(items.quantity),
              amount(items.totalAmount)},
             {PrintDocument::settleReportLabel("voidSlip"), count(receipts.quantity),
              amount(receipts.totalAmount)}},
            left, standard));
    }
    rows.push_back(PrinterUtil::createDashLine());

    QList<QStringList> slots{{PrintDocument::settleReportLabel("timeTable"),
                              PrintDocument::settleReportLabel("count"),
                              PrintDocument::settleReportLabel("total")}};
    qint64 slotCount = 0;
    double slotTotal = 0.0;
    for (const settle_report::ShiftWork &slot : report.shiftWork) {
        slots.append({slot.timeName, count(slot.quantity), amount(slot.totalAmount)});
        slotCount += slot.quantity;
        slotTotal += slot.totalAmount;
    }
    rows.push_back(PrinterUtil::addTablePrinting(slots, left, standard));
    rows.push_back(PrinterUtil::createDashLine());
    rows.push_back(PrinterUtil::addTablePrinting(
        {{PrintDocument::settleReportLabel("total"), count(slotCount), amount(slotTotal)}}, left,
        standard));
    rows.push_back(PrinterUtil::createDashLine());

    const double column = PrinterUtil::widthPerColumn();
    const QList<double> tableTypeWidths{9 * column, 6 * column, 6 * column, 11 * column,
                                        8 * column};
    const QList<Qt::Alignment> tableTypeAlignment{Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight,
                                                  Qt::AlignRight, Qt::AlignRight};
    QList<QStringList> tableTypes{
        {PrintDocument::settleReportLabel("tableType"), PrintDocument::settleReportLabel("count"),
         PrintDocument::settleReportLabel("guest"), PrintDocument::settleReportLabel("total"),
         PrintDocument::settleReportLabel("avSales")}};
    for (const settle_report::TableType &type : report.tableTypes)
        tableTypes.append({type.tableTypeString, count(type.quantity), count(type.guest),
                           amount(type.totalAmount), amount(type.averageSales)});
    rows.push_back(PrinterUtil::addTablePrinting(tableTypes, tableTypeAlignment, tableTypeWidths));
    rows.push_back(PrinterUtil::createDashLine());

    QList<QStringList> categories{{PrintDocument::settleReportLabel("category"),
                                   PrintDocument::settleReportLabel("item"),
                                   PrintDocument::settleReportLabel("total")}};
    for (const settle_report::Category &category : report.categories)
        categories.append(
            {category.categoryName, count(category.quantity), amount(category.totalAmount)});
    rows.push_back(PrinterUtil::addTablePrinting(categories, left, standard));
    rows.push_back(PrinterUtil::createDashLine());

    QList<QStringList> classes{{PrintDocument::settleReportLabel("class"),
                                PrintDocument::settleReportLabel("item"),
                                PrintDocument::settleReportLabel("total")}};
    for (const settle_report::Class &cls : report.classes)
        classes.append({cls.className, count(cls.quantity), amount(cls.totalAmount)});
    rows.push_back(PrinterUtil::addTablePrinting(classes, left, standard));
    rows.push_back(PrinterUtil::createDashLine());
    rows.push_back(PrinterUtil::breakLine());

    rows.push_back(PrinterUtil::addTablePrinting(
        {{PrintDocument::settleReportLabel("moneyType"),
          PrintDocument::settleReportLabel("quantity"), PrintDocument::settleReportLabel("total")}},
        right, standard));
    rows.push_back(PrinterUtil::createDashLine());
    const settle_report::Payment cash = payment(PaymentType::Cash);
    QList<QStringList> notes;
    for (const settle_report::Item &note : cash.items)
        notes.append({note.paymentName, count(note.quantity), amount(note.totalAmount)});
    rows.push_back(PrinterUtil::addTablePrinting(notes, right, standard));
    rows.push_back(PrinterUtil::addTablePrinting(
        {{QStringLiteral("[") + PrintDocument::settleReportLabel("moneyTotal") +
              QStringLiteral("]"),
          count(cash.quantity), amount(cash.totalAmount)}},
        right, standard));
    rows.push_back(PrinterUtil::createDashLine());
    return rows;
}

} // namespace brevane

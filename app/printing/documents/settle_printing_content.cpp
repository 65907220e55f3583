/*
 * Turns a settlement report into print rows, appended in the order they appear on paper. The
 * constructor passes the result of rows() to PrintDocument::fill, and rows() first sets up the
 * formatters and column layouts that the sections share. Each section then collects its cells in a
 * string table, or adds single rows, and closes with a dash line or a blank line. Figures are
 * printed as the report holds them, except for over/short, net cash, remaining cash and the time
 * slot totals, which are worked out here. A new section has to be appended at the place where it
 * should print.
 */
#include "app/printing/documents/settle_printing_content.h"

#include "app/core/translator.h"
#include "app/domain/settlement/payment_child_rows.h"
#include "app/printing/documents/document_rows.h"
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
    // Without a currency the digits fall back to 0. This number is needed only for the master
    // rows; the other amounts are formatted from the optional currency itself.
    const int digits = currency ? int(currency->decimalDigit) : 0;
    // Capturing the currency by reference is enough, since the lambda is used only while this
    // function runs.
    const auto amount = [&currency](double value) {
        return PrinterUtil::plainAmount(value, currency);
    };
    const auto count = [](qint64 value) { return QString::number(value); };
    const auto standard = PrinterUtil::threeColumnSizeDefault();
    // This alignment serves the three-column tables up to the classes; the other one is used for
    // the counted notes at the end.
    const auto &left = PrinterUtil::threeColumnAlignDefault;
    const auto &right = PrinterUtil::cashInOutAlignment;
    // An absent report kind compares unequal, so it gives the settlement banner and heading, as
    // does any kind other than the daily one.
    const bool daily = reportKind == QLatin1String(kDailyReport);

    // A payment type the report lacks prints with a count and an amount of 0.
    const auto payment = [&report](PaymentType type) { return report.paymentOf(type); };
    // A payment row followed by the rows of the type's masters.
    const auto paymentRows = [&](QList<QStringList> &table, const char *key, PaymentType type,
                                 std::optional<double> amountOverride = std::nullopt) {
        // The override replaces only the amount of the type's own row; the count and the master
        // rows still come from the entry. With an entry total of 500 and an override of 480, the
        // row shows 480. An override of 0 also counts, because value_or tests whether a value is
        // present and not what it is.
        const settle_report::Payment entry = payment(type);
        table.append({DocumentRows::label(key), count(entry.quantity),
                      amount(amountOverride.value_or(entry.totalAmount))});
        table.append(getChildOfPaymentData(entry, digits));
    };

    PrintRows rows;
    rows.push_back(PrinterUtil::posPrinterStatus(
        QStringLiteral(" ") + DocumentRows::label(daily ? "dailyReport" : "settle") +
        QStringLiteral(" ")));
    // The heading text is used for the daily report alone; if it is absent there, the centred row
    // is empty. The other kinds ignore it and print the fixed heading.
    rows.push_back(PrinterUtil::addCenterText(daily ? headingText.value_or(QString())
                                                    : DocumentRows::label("settleReport")));
    for (auto &row : PrinterUtil::posHeader(pos, user, true, report.settleNumber))
        rows.push_back(std::move(row));
    // Opening cash is read from the Pos and not from the report, so the Pos passed in must still
    // carry the opening cash of the shift being reported.
    rows.push_back(PrinterUtil::rowSpacing(DocumentRows::label("openCash") + QStringLiteral(":"),
                                           amount(pos.openCash)));
    rows.push_back(PrintDocument::pairRow(
        DocumentRows::label("guest") + QStringLiteral(":"), count(report.guest),
        DocumentRows::label("avSales") + QStringLiteral(":"), amount(report.averageSales)));
    rows.push_back(PrintDocument::pairRow(
        DocumentRows::label("group") + QStringLiteral(":"), count(report.group),
        DocumentRows::label("totalQuantity") + QStringLiteral(":"), count(report.menuCount)));
    rows.push_back(PrinterUtil::breakLine());
    // Net sales stands here as a headline and is printed again after the tax and service totals,
    // from the same field.
    rows.push_back(
        PrinterUtil::rowSpacing(DocumentRows::label("netSales"), amount(report.netSales)));
    rows.push_back(PrinterUtil::createDashLine());
    rows.push_back(
        PrinterUtil::rowSpacing(DocumentRows::label("subTotal"), amount(report.subtotal)));

    QList<QStringList> discounts;
    paymentRows(discounts, "itemDiscount", PaymentType::ItemDiscount);
    paymentRows(discounts, "discount", PaymentType::Discount);
    // The amount is overridden with the report's service charge, the same field the later service
    // charge row prints, so the two places agree.
    paymentRows(discounts, "serviceCharge", PaymentType::Service, report.serviceCharge);
    // Exclusive tax has no count, so the middle cell is left empty to keep the amount in the third
    // column.
    discounts.append(
        {DocumentRows::label("VatExclusive"), QString(), amount(report.totalTaxExclude)});
    rows.push_back(PrinterUtil::addTablePrinting(discounts, left, standard));

    // Each tax row is one bracketed phrase spread over three cells: the bracket opens before the
    // name and closes after the tax value. A tax named "A" with a price of 500 and a value of 50
    // gives "   (A", "500" and "50)", before any number formatting. The cells must therefore keep
    // their order.
    QList<QStringList> taxes;
    for (const ReceiptTax &tax : report.taxList)
        taxes.append({QStringLiteral("   (") + tax.taxName, amount(tax.totalPrice),
                      amount(tax.taxValue) + QStringLiteral(")")});
    rows.push_back(
        PrinterUtil::addTablePrinting(taxes, left, PrinterUtil::threeColumnSizeMiddle()));
    rows.push_back(PrinterUtil::createDashLine());
    rows.push_back(PrinterUtil::rowSpacing(DocumentRows::label("total"), amount(report.total)));
    rows.push_back(
        PrinterUtil::rowSpacing(DocumentRows::label("totalWithTip"), amount(report.totalWithTip)));
    rows.push_back(PrinterUtil::createDashLine());
    rows.push_back(
        PrinterUtil::rowSpacing(DocumentRows::label("vatTotal"), amount(report.totalVat)));
    rows.push_back(PrinterUtil::rowSpacing(DocumentRows::label("serviceCharge"),
                                           amount(report.serviceCharge)));
    rows.push_back(PrinterUtil::createDashLine());
    rows.push_back(
        PrinterUtil::rowSpacing(DocumentRows::label("netSales"), amount(report.netSales)));
    rows.push_back(PrinterUtil::createDashLine());

    // The cash rows are written by hand because their figures are separate report fields. The Cash
    // payment entry is not used here; it supplies the counted notes at the end.
    QList<QStringList> payments;
    payments.append({DocumentRows::label("cashWithVat"), count(report.cashPaymentCount),
                     amount(report.cashAmount)});
    payments.append({DocumentRows::label("cashTip"), QString(), amount(report.cashTip)});
    // The total comes from cashPayment, whereas the first cash row shows cashAmount. Neither is
    // computed from the other here.
    payments.append({DocumentRows::label("cashTotal"), QString(), amount(report.cashPayment)});
    paymentRows(payments, "creditCard", PaymentType::Credit);
    // The tip row is added after paymentRows, so it prints below the card masters and not between
    // them and the card total.
    payments.append({DocumentRows::label("creditCardTip"), QString(), amount(report.creditTip)});
    paymentRows(payments, "coupon", PaymentType::Voucher);
    paymentRows(payments, "unpaid", PaymentType::Unpaid);
    paymentRows(payments, "eMoney", PaymentType::EMoney);
    payments.append({DocumentRows::label("others"), QString(), amount(report.others)});
    rows.push_back(PrinterUtil::addTablePrinting(payments, left, standard));
    rows.push_back(PrinterUtil::createDashLine());

    QList<QStringList> cashMoves;
    // Cash movements go through the same helper as payments, so each is followed by the rows of
    // its own masters, and a missing type still prints as zero.
    paymentRows(cashMoves, "cashIn", PaymentType::CashIn);
    paymentRows(cashMoves, "cashOut", PaymentType::CashOut);
    rows.push_back(PrinterUtil::addTablePrinting(cashMoves, left, standard));
    rows.push_back(PrinterUtil::createDashLine());

    rows.push_back(PrinterUtil::rowSpacing(DocumentRows::label("cashTip"), amount(report.cashTip)));
    rows.push_back(
        PrinterUtil::rowSpacing(DocumentRows::label("creditCardTip"), amount(report.creditTip)));
    // The tip total is taken from the report, not added up from the two rows above it.
    rows.push_back(
        PrinterUtil::rowSpacing(DocumentRows::label("tipTotal"), amount(report.tipTotal)));
    rows.push_back(PrinterUtil::createDashLine());

    // The report's difference is what the drawer lacks; the slip prints what it holds over.
    const double overShort = report.difference == 0.0 ? 0.0 : -report.difference;
    // The drawer holds the cash tips, which go to the staff; a card tip never entered it.
    const double netCash = report.drawerMustHave - report.cashTip;
    // Example for this block: with 1000 due in the drawer, cash tips of 50, a difference of 20 and
    // 300 kept for tomorrow, the slip shows a difference of -20, net cash of 950 and remaining
    // cash of 650.
    rows.push_back(PrinterUtil::rowSpacing(DocumentRows::label("drawerMustHave"),
                                           amount(report.drawerMustHave)));
    rows.push_back(
        PrinterUtil::rowSpacing(DocumentRows::label("cashOnHand"), amount(report.cashOnHand)));
    // Zero is handled apart when the sign is turned, because negating 0.0 gives -0.0, which can
    // come out in print as a negative zero.
    rows.push_back(PrinterUtil::rowSpacing(DocumentRows::label("difference"), amount(overShort)));
    rows.push_back(PrinterUtil::rowSpacing(DocumentRows::label("netCash"), amount(netCash)));
    // Remaining cash is net cash less tomorrow's opening cash, and it may be negative: 200 net
    // with 300 kept back gives -100. The bank deposit further down is a field of its own and is
    // not derived from this.
    rows.push_back(PrinterUtil::rowSpacing(DocumentRows::label("remainingCash"),
                                           amount(netCash - report.tomorrowOpenCash)));
    rows.push_back(PrinterUtil::breakLine());
    rows.push_back(PrinterUtil::rowSpacing(DocumentRows::label("tommorrowOpenCash"),
                                           amount(report.tomorrowOpenCash)));
    rows.push_back(
        PrinterUtil::rowSpacing(DocumentRows::label("bankDeposit"), amount(report.bankDeposit)));
    rows.push_back(PrinterUtil::breakLine());

    // The deleted-orders block decides whether this summary prints at all; when it is unset, the
    // other two blocks are not shown here either.
    if (report.deletedOrderList) {
        // A block the report leaves out counts as an empty one.
        const auto items =
            report.deletedOrderItemList.value_or(settle_report::DeletedOrderItemList{});
        const auto receipts =
            report.deletedReceiptList.value_or(settle_report::DeletedReceiptList{});
        rows.push_back(PrinterUtil::addTablePrinting(
            {{DocumentRows::label("deleteOrder"), count(report.deletedOrderList->quantity),
              amount(report.deletedOrderList->totalAmount)},
             {DocumentRows::label("deleteOrderItem"), count(items.quantity),
              amount(items.totalAmount)},
             {DocumentRows::label("voidSlip"), count(receipts.quantity),
              amount(receipts.totalAmount)}},
            left, standard));
    }
    rows.push_back(PrinterUtil::createDashLine());

    QList<QStringList> slots{{DocumentRows::label("timeTable"), DocumentRows::label("count"),
                              DocumentRows::label("total")}};
    // The slot totals are added up while the rows are built. Slots of 3 for 900 and 2 for 400 give
    // 5 and 1300; with no slots the total row shows zeros.
    qint64 slotCount = 0;
    double slotTotal = 0.0;
    for (const settle_report::ShiftWork &slot : report.shiftWork) {
        slots.append({slot.timeName, count(slot.quantity), amount(slot.totalAmount)});
        slotCount += slot.quantity;
        slotTotal += slot.totalAmount;
    }
    rows.push_back(PrinterUtil::addTablePrinting(slots, left, standard));
    rows.push_back(PrinterUtil::createDashLine());
    // The total is a table of its own so that a dash line can come before it. The shared alignment
    // and widths keep its columns under those of the slots.
    rows.push_back(PrinterUtil::addTablePrinting(
        {{DocumentRows::label("total"), count(slotCount), amount(slotTotal)}}, left, standard));
    rows.push_back(PrinterUtil::createDashLine());

    const double column = PrinterUtil::widthPerColumn();
    // Five columns do not fit the three-column layouts, so this table has its own widths: 9 + 6 +
    // 6 + 11 + 8 = 40 column units. Widths, alignments and the cells of each row must keep the
    // same count and order, so adding a column means changing all of them.
    const QList<double> tableTypeWidths{9 * column, 6 * column, 6 * column, 11 * column,
                                        8 * column};
    const QList<Qt::Alignment> tableTypeAlignment{Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight,
                                                  Qt::AlignRight, Qt::AlignRight};
    QList<QStringList> tableTypes{{DocumentRows::label("tableType"), DocumentRows::label("count"),
                                   DocumentRows::label("guest"), DocumentRows::label("total"),
                                   DocumentRows::label("avSales")}};
    // The average is printed as the report gives it and is not recalculated from total and count.
    for (const settle_report::TableType &type : report.tableTypes)
        tableTypes.append({type.tableTypeString, count(type.quantity), count(type.guest),
                           amount(type.totalAmount), amount(type.averageSales)});
    rows.push_back(PrinterUtil::addTablePrinting(tableTypes, tableTypeAlignment, tableTypeWidths));
    rows.push_back(PrinterUtil::createDashLine());

    // The heading row is part of the table, so with no categories the section still prints its
    // heading. The classes below work the same way.
    QList<QStringList> categories{{DocumentRows::label("category"), DocumentRows::label("item"),
                                   DocumentRows::label("total")}};
    for (const settle_report::Category &category : report.categories)
        categories.append(
            {category.categoryName, count(category.quantity), amount(category.totalAmount)});
    rows.push_back(PrinterUtil::addTablePrinting(categories, left, standard));
    rows.push_back(PrinterUtil::createDashLine());

    QList<QStringList> classes{
        {DocumentRows::label("class"), DocumentRows::label("item"), DocumentRows::label("total")}};
    for (const settle_report::Class &cls : report.classes)
        classes.append({cls.className, count(cls.quantity), amount(cls.totalAmount)});
    rows.push_back(PrinterUtil::addTablePrinting(classes, left, standard));
    rows.push_back(PrinterUtil::createDashLine());
    rows.push_back(PrinterUtil::breakLine());

    // The heading of the notes is a separate table, because a dash line goes between it and the
    // notes. All three tables of this section must use the same alignment and widths to line up.
    rows.push_back(PrinterUtil::addTablePrinting(
        {{DocumentRows::label("moneyType"), DocumentRows::label("quantity"),
          DocumentRows::label("total")}},
        right, standard));
    rows.push_back(PrinterUtil::createDashLine());
    // The counted notes are the items of the Cash entry, and the bracketed total below is that
    // entry's own count and amount, not a sum over the notes. If the report has no such entry, the
    // list is empty and the total is zero.
    const settle_report::Payment cash = payment(PaymentType::Cash);
    QList<QStringList> notes;
    for (const settle_report::Item &note : cash.items)
        notes.append({note.paymentName, count(note.quantity), amount(note.totalAmount)});
    rows.push_back(PrinterUtil::addTablePrinting(notes, right, standard));
    rows.push_back(PrinterUtil::addTablePrinting(
        {{QStringLiteral("[") + DocumentRows::label("moneyTotal") + QStringLiteral("]"),
          count(cash.quantity), amount(cash.totalAmount)}},
        right, standard));
    rows.push_back(PrinterUtil::createDashLine());
    return rows;
}

} // namespace brevane

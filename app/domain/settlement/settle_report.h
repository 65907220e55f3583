#pragma once

#include "app/domain/order/payment_type.h"
#include "app/domain/receipt/receipt_tax.h"
#include "app/domain/settlement/category.h"
#include "app/domain/settlement/class.h"
#include "app/domain/settlement/deleted_order_item_list.h"
#include "app/domain/settlement/deleted_order_list.h"
#include "app/domain/settlement/deleted_receipt_list.h"
#include "app/domain/settlement/payment.h"
#include "app/domain/settlement/shift_work.h"
#include "app/domain/settlement/table_type.h"

#include <QList>
#include <QString>

#include <optional>

namespace brevane {

// The report of a shift as the store server computes it for printing (settlement, system
// settlement or daily report): guests, sales and taxes, each means of payment with its payment
// masters, tips, the cash count, the sales per time slot, table type, category and class, the
// deleted orders, lines and receipts, and the tax lines. Built only by decoding.
struct SettleReport
{
    qint64 guest = 0;
    qint64 group = 0;
    QString settleNumber;
    double averageSales = 0.0;
    qint64 menuCount = 0;
    double netSales = 0.0;
    double subtotal = 0.0;
    double serviceCharge = 0.0;
    double totalTaxExclude = 0.0;
    double totalTaxInclude = 0.0;
    double total = 0.0;
    double totalWithTip = 0.0;
    double totalVat = 0.0;
    qint64 cashPaymentCount = 0;
    double cashPayment = 0.0;
    double cashAmount = 0.0;
    double others = 0.0;
    double creditTip = 0.0;
    double cashTip = 0.0;
    double etcTip = 0.0;
    double tipTotal = 0.0;
    double drawerMustHave = 0.0;
    double cashOnHand = 0.0;
    double difference = 0.0;
    double tomorrowOpenCash = 0.0;
    double bankDeposit = 0.0;
    QList<settle_report::Payment> paymentList;
    QList<settle_report::ShiftWork> shiftWork;
    QList<settle_report::TableType> tableTypes;
    QList<settle_report::Category> categories;
    QList<settle_report::Class> classes;
    // The deleted-data blocks come as a set: a report that carries any of them carries all
    // three (an absent one reads as the empty block). A report without any has none.
    std::optional<settle_report::DeletedOrderList> deletedOrderList;
    std::optional<settle_report::DeletedOrderItemList> deletedOrderItemList;
    std::optional<settle_report::DeletedReceiptList> deletedReceiptList;
    QList<ReceiptTax> taxList;

    static SettleReport fromJson(const Json &j);
    Json toJson() const;

    // The first payment group of `paymentType`, or a group of that type with count 0, amount 0
    // and no masters when the report has none: every payment row of the printout has figures to
    // show.
    settle_report::Payment paymentOf(PaymentType paymentType) const;

    // A missing deleted-data block compares as the empty block.
    bool operator==(const SettleReport &o) const;
};

size_t qHash(const SettleReport &r, size_t seed = 0);

} // namespace brevane

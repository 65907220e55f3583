#pragma once

#include "app/core/wire_enum.h"
#include "app/domain/receipt/receipt_tax.h"
#include "app/domain/settlement/payment.h"

#include <QList>
#include <QString>

namespace brevane {

// Which summary of the shift the store server generated.
BREVANE_WIRE_ENUM(SettleType, open, settle, report)

// The sales summary of a shift (the settle screen) or of a time slot (the daily report): totals
// with and without VAT, discounts, service charge, taxes, each means of payment, tips, guests,
// and the payment groups and tax lines behind them.
struct Settle
{
    QString storeId;
    QString date;
    QString settleNo;
    SettleType settleType = SettleType::open;
    QString shift;
    double totalByPrice = 0.0;
    double totalExcludeVat = 0.0;
    double itemDiscountByPrice = 0.0;
    double itemDiscountExcludeVat = 0.0;
    double billDiscountByPrice = 0.0;
    double billDiscountExcludeVat = 0.0;
    double serviceChargeByPrice = 0.0;
    double serviceChargeExcludeVat = 0.0;
    double taxExclude = 0.0;
    double taxInclude = 0.0;
    double totalAmount = 0.0;
    double voucher = 0.0;
    double credit = 0.0;
    double accountReceivable = 0.0;
    double other = 0.0;
    double eMoney = 0.0;
    double cash = 0.0;
    double cashReceived = 0.0;
    double cashChanged = 0.0;
    double creditTip = 0.0;
    double cashTip = 0.0;
    double totalTaxExclude = 0.0;
    double totalTaxInclude = 0.0;
    bool isDeleted = false;
    QString deletedBy;
    QString staffCode;
    qint64 guest = 0;
    QList<settle_report::Payment> paymentList;
    QList<ReceiptTax> taxList;

    static Settle fromJson(const Json &j);
    Json toJson() const;

    // The payment masters behind the rows of the settle screen: the items of every payment group
    // of the named kinds, group after group in list order.
    QList<settle_report::Item> emoneyList() const;
    QList<settle_report::Item> creditList() const;
    QList<settle_report::Item> vouchertList() const;
    // Bill discounts and item discounts together.
    QList<settle_report::Item> discountList() const;

    // The figures from the store code to the staff code; guests and the lists take no part.
    bool operator==(const Settle &o) const;
};

size_t qHash(const Settle &s, size_t seed = 0);

} // namespace brevane

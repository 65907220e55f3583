#pragma once

#include "app/core/shared_enums.h"
#include "app/domain/customer/customer.h"
#include "app/domain/order/payment_type.h"
#include "app/domain/receipt/receipt_item_discount.h"
#include "app/domain/receipt/receipt_main_item.h"
#include "app/domain/receipt/receipt_tax.h"
#include "app/domain/receipt/tax.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace brevane {

// One bill as the store server keeps it after payment or after a check bill: keys and times,
// staff and table, amounts, lines, payment and reduction rows, tax rows and status. The tip
// entry rewrites the cash received and the change in place.
struct Receipt
{
    QString storeCode;
    qint64 checkNumber = 0;
    qint64 receiptNumber = 0;
    QString staffName;
    QString openAt;    // "HHMM"
    QString tableName; // "SHARING_TABLE" for a shared table
    std::optional<Customer> customer;
    qint64 guest = 0;
    double tip = 0.0;
    double billTotalPriceExcludePromotionsAndIncludeTax = 0.0;
    double netSales = 0.0;
    double subtotal = 0.0;
    double billDiscount = 0.0;
    double taxOnNotTaxedItems = 0.0;
    QList<ReceiptTax> taxList;
    double coupon = 0.0;
    double credit = 0.0;
    double other = 0.0;
    double cashReceived = 0.0;
    double cashChange = 0.0;
    QList<ReceiptMainItem> items;
    QList<ReceiptItemDiscount> promotions;
    std::optional<Tax> tax;
    bool isDeleted = false;
    double cash = 0.0;
    double cashtip = 0.0;
    double credittip = 0.0;
    qint64 orderSequence = 0;
    QString posno;
    // The moment of payment: local time, or UTC when the server gave a zone. The part below a
    // millisecond is kept apart (0..999 microseconds) so the time goes back as it came.
    QDateTime timePayment;
    int timePaymentMicroseconds = 0;
    double totalAmount = 0.0;
    double serviceCharge = 0.0;
    std::optional<QString> qrString;
    ReceiptStatus status = ReceiptStatus::Normal;

    static Receipt fromJson(const Json &j);
    Json toJson() const;

    // "~" for a shared table, else the table name.
    QString displayTableName() const;
    // "12:30" from "1230"; "" when there is no opening time.
    QString displayOpenAt() const;

    QList<ReceiptItemDiscount> voucherPromotions() const;
    QList<ReceiptItemDiscount> discountBillPromotions() const;
    // The e-money payments (each wallet by its name), in their order.
    QList<ReceiptItemDiscount> eMoneyPromotions() const;
    bool isNotEmptyDiscountBillPromotions() const { return !discountBillPromotions().isEmpty(); }
    std::optional<ReceiptItemDiscount> serviceChargePromotion() const;
    // The card, e-money and unpaid rows in their order, then one "Cash" row holding all the
    // cash: the cash received when it is at least 1 (or when there are no payment rows), else
    // the sum of the cash rows; no cash row when that is below 1.
    QList<ReceiptItemDiscount> paymentPromotions() const;
    double getTotalVoucherValue() const;

    // The time of payment as ISO 8601 with milliseconds (microseconds appended when not zero,
    // "Z" for a UTC time).
    QString timePaymentText() const;

    bool operator==(const Receipt &o) const;

private:
    QList<ReceiptItemDiscount> promotionsOfTypes(std::initializer_list<PaymentType> types) const;
};

size_t qHash(const Receipt &r, size_t seed = 0);

} // namespace brevane

#pragma once

// A split order of the demo's kind and its two bills, as the rule of an order's receipts reads
// them: the pho (60,000) by Visa on one bill, the coffee (33,000) in cash, 50,000 handed over,
// on the other.

#include "app/domain/order/order.h"
#include "app/domain/receipt/receipt.h"

#include <QDateTime>

namespace brevane::test::split_receipts {

constexpr double kPho = 60000, kCoffee = 33000, kCashHanded = 50000;

inline OrderItem line(const char *code, double price)
{
    OrderItem l;
    l.menuCode = QString::fromLatin1(code);
    l.menuName = l.menuCode;
    l.price = price;
    l.quantity = 1;
    l.recaculate();
    return l;
}

inline ReceiptMainItem item(const char *code, double price)
{
    ReceiptMainItem i;
    i.menuCode = QString::fromLatin1(code);
    i.menuName = i.menuCode;
    i.price = price;
    i.quantity = 1;
    return i;
}

inline ReceiptItemDiscount visaRow(double amount)
{
    ReceiptItemDiscount row;
    row.paymentType = QStringLiteral("Credit");
    row.paymentName = QStringLiteral("Visa");
    row.monetaryValue = amount;
    return row;
}

inline PromotionPtr visa(double amount)
{
    auto p = std::make_shared<Promotion>();
    p->type = QStringLiteral("Credit");
    p->name = QStringLiteral("Visa");
    p->applyValueInclude = amount;
    return p;
}

inline Receipt receipt(const char *pos, qint64 number, QList<ReceiptMainItem> items, bool voided,
                       int minutes)
{
    Receipt r;
    r.posno = QString::fromLatin1(pos);
    r.checkNumber = number;
    r.orderSequence = 7;
    r.items = std::move(items);
    r.isDeleted = voided;
    r.timePayment = QDateTime(QDate(2026, 1, 15), QTime(12, 0)).addSecs(60 * minutes);
    for (const ReceiptMainItem &i : r.items)
        r.totalAmount += i.price * double(i.quantity);
    return r;
}

// The pho's bill, paid by Visa.
inline Receipt phoBill(const char *pos, bool voided, int minutes)
{
    Receipt r = receipt(pos, 1, {item("PHO", kPho)}, voided, minutes);
    r.credit = kPho;
    r.promotions = {visaRow(kPho)};
    return r;
}

// The coffee's bill, paid in cash with change.
inline Receipt coffeeBill(const char *pos, bool voided, int minutes)
{
    Receipt r = receipt(pos, 2, {item("COFFEE", kCoffee)}, voided, minutes);
    r.cashReceived = kCashHanded;
    r.cashChange = kCashHanded - kCoffee;
    r.cash = kCoffee;
    return r;
}

inline Order splitOrder()
{
    Order o;
    o.openDate = QStringLiteral("20260115");
    o.orderCode = 7;
    o.guest = 2;
    o.items = {line("PHO", kPho), line("COFFEE", kCoffee)};
    // The bill's total as the server holds it: the rule never weighs a payment against it.
    o.totalAmount = kPho + kCoffee;
    o.paymentAt = QStringLiteral("2026-01-15T12:00:00");
    return o;
}

inline void holdVisa(Order &o)
{
    o.promotions.append(visa(kPho));
    o.credit += kPho;
}

inline void holdCoffeeCash(Order &o)
{
    o.cashReceived += kCashHanded;
    o.change += kCashHanded - kCoffee;
    o.cashAmount += kCoffee;
}

} // namespace brevane::test::split_receipts

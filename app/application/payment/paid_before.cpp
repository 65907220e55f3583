#include "app/application/payment/paid_before.h"

#include "app/application/settlement/settlement_gate.h"

#include <algorithm>
#include <cmath>

namespace brevane {

namespace {

QString priceKey(double price)
{
    return QString::number(price, 'f', 4);
}

// What a receipt's line sells, quantity aside: its product, half flag, unit price and toppings.
QString soldKey(const ReceiptItem &item, bool isHalf)
{
    QString key = item.menuCode + QLatin1Char('|') + QString::number(int(isHalf)) +
                  QLatin1Char('|') + priceKey(item.price);
    for (const ReceiptItem &topping : item.toppings)
        key += QLatin1Char('[') + soldKey(topping, false) + QLatin1Char(']');
    return key;
}

// The same of an order's line.
QString soldKey(const OrderItem &line)
{
    QString key = line.menuCode;
    if (key.isEmpty() && line.product)
        key = line.product->code;
    key += QLatin1Char('|') + QString::number(int(line.isHalf)) + QLatin1Char('|') +
           priceKey(line.price);
    for (const OrderItem &topping : line.toppingItems)
        key += QLatin1Char('[') + soldKey(topping) + QLatin1Char(']');
    return key;
}

} // namespace

bool PaidBefore::mayStand(const Order &order)
{
    // A paid order's receipts paid all of it: there is no rest to pay.
    if (order.isPaid || order.status == QLatin1String("Paid"))
        return false;
    const bool payment =
        std::any_of(order.promotions.cbegin(), order.promotions.cend(), [](const PromotionPtr &p) {
            return p && (p->isType(PaymentType::Cash) || p->isType(PaymentType::Credit) ||
                         p->isType(PaymentType::EMoney) || p->isType(PaymentType::Voucher) ||
                         p->isType(PaymentType::Unpaid));
        });
    return payment || !order.paymentAt.isEmpty() || order.cashReceived != 0 || order.credit != 0 ||
           order.emoney != 0 || order.coupon != 0 || order.accountReceivable != 0;
}

QCoro::Task<QList<Receipt>> PaidBefore::standingReceiptsOf(Order order)
{
    if (!mayStand(order))
        co_return QList<Receipt>{};
    const QList<Receipt> receipts = co_await SettlementGate::receiptsOf(std::move(order));
    QList<Receipt> standing;
    for (const Receipt &receipt : receipts) {
        if (!receipt.isDeleted && receipt.status == ReceiptStatus::Normal)
            standing.append(receipt);
    }
    co_return standing;
}

PaidBefore PaidBefore::takeOff(Order &order, const QList<Receipt> &standing, int decimalDigits)
{
    PaidBefore paid;
    paid.receipts = standing;
    if (standing.isEmpty())
        return paid;
    const double half = 0.5 / std::pow(10.0, decimalDigits);
    QList<ReceiptItemDiscount> rows;
    double cashReceived = 0, cashTip = 0, creditTip = 0;
    for (const Receipt &receipt : standing) {
        paid.total += receipt.totalAmount + receipt.cashtip + receipt.credittip;
        paid.guests += receipt.guest;
        cashReceived += receipt.cashReceived;
        cashTip += receipt.cashtip;
        creditTip += receipt.credittip;
        rows.append(receipt.promotions);
        for (const ReceiptMainItem &item : receipt.items) {
            const QString key = soldKey(item, item.isHalf);
            qint64 units = item.quantity;
            for (OrderItem &line : order.items) {
                if (units <= 0)
                    break;
                if (line.quantity <= 0 || soldKey(line) != key)
                    continue;
                const qint64 taken = std::min(units, line.quantity);
                OrderItem given = line.copyWith(taken);
                given.recaculate();
                paid.items.append(std::move(given));
                line.quantity -= taken;
                line.recaculate();
                units -= taken;
            }
        }
    }
    order.items.removeIf([](const OrderItem &line) { return line.quantity == 0; });
    order.promotions.removeIf([&](const PromotionPtr &p) {
        if (!p)
            return false;
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const ReceiptItemDiscount &r) {
            return r.paymentType == p->type && r.paymentName == p->name &&
                   std::abs(r.monetaryValue - p->applyValueInclude) < half;
        });
        if (row == rows.end())
            return false;
        rows.erase(row);
        return true;
    });
    const auto less = [](double &amount, double by) { amount = std::max(0.0, amount - by); };
    less(order.cashReceived, cashReceived);
    less(order.cashTip, cashTip);
    less(order.creditTip, creditTip);
    order.change = 0;
    return paid;
}

qint64 PaidBefore::guestsOfTheRest(const Order &order) const
{
    // The guests of the bills that stand are on their receipts already.
    if (isEmpty())
        return order.guest;
    return std::max<qint64>(0, order.guest - guests);
}

QList<Order> PaidBefore::withPaidLines(const QList<Order> &bills) const
{
    if (isEmpty() || bills.isEmpty())
        return bills;
    Order paidLines = bills.front();
    paidLines.items = items;
    QList<Order> all{paidLines};
    all.append(bills);
    return all;
}

} // namespace brevane

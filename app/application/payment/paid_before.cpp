#include "app/application/payment/paid_before.h"

#include "app/application/application_log.h"
#include "app/application/payment/order_receipts.h"
#include "app/core/translator.h"
#include "app/domain/order/order_sequence.h"
#include "app/repositories/receipt_repository.h"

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

namespace {

// Whether `order` holds a payment: a payment row or an amount paid.
bool showsPayment(const Order &order)
{
    const bool row =
        std::any_of(order.promotions.cbegin(), order.promotions.cend(), [](const PromotionPtr &p) {
            return p && (p->isType(PaymentType::Cash) || p->isType(PaymentType::Credit) ||
                         p->isType(PaymentType::EMoney) || p->isType(PaymentType::Voucher) ||
                         p->isType(PaymentType::Unpaid));
        });
    return row || order.cashReceived != 0 || order.credit != 0 || order.emoney != 0 ||
           order.coupon != 0 || order.accountReceivable != 0;
}

} // namespace

bool PaidBefore::mayStand(const Order &order)
{
    // A paid order's receipts paid all of it: there is no rest to pay.
    if (order.isPaid || order.status == QLatin1String("Paid"))
        return false;
    return showsPayment(order) || !order.paymentAt.isEmpty();
}

bool PaidBefore::payExactly(const Order &order, const QList<Receipt> &receipts, int decimalDigits)
{
    Order left = order;
    const PaidBefore paid = takeOff(left, receipts, decimalDigits);
    return paid.unmatchedUnits == 0 && left.items.isEmpty();
}

QCoro::Task<PaidBefore> PaidBefore::applyTo(Order &order, int decimalDigits)
{
    PaidBefore none;
    none.heldGuests = order.guest;
    // A paid order's receipts paid all of it, and a recall of it here is over.
    if (order.isPaid || order.status == QLatin1String("Paid")) {
        OrderReceipts::forgetRecall(order);
        co_return none;
    }
    const std::optional<OrderReceipts::Recall> recall = OrderReceipts::recallOf(order);
    if (!recall && !mayStand(order))
        co_return none;
    QList<Receipt> all;
    try {
        // Told once, by the caller: what cannot be told is named there.
        all = co_await OrderReceipts::read(order, false);
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "receipts of the order not read:" << e.what();
        PaidBefore unread = none;
        unread.unknown = true;
        unread.recalled = recall ? std::optional<Receipt>(recall->voided) : std::nullopt;
        co_return unread;
    }
    QList<Receipt> standing, voided;
    for (const Receipt &receipt : std::as_const(all)) {
        if (receipt.isDeleted)
            voided.prepend(receipt); // the last voided first
        else if (receipt.status == ReceiptStatus::Normal)
            standing.append(receipt);
    }
    // The bill paid again: the receipt this terminal recalled, else a voided one that, with the
    // standing receipts, paid exactly the order.
    std::optional<Receipt> again;
    if (recall) {
        again = recall->voided;
    } else {
        for (const Receipt &receipt : std::as_const(voided)) {
            if (payExactly(order, QList<Receipt>(standing) << receipt, decimalDigits)) {
                again = receipt;
                break;
            }
        }
    }
    Order rest = order;
    PaidBefore paid = takeOff(rest, standing, decimalDigits);
    paid.heldGuests = order.guest;
    paid.heldItems = order.items;
    paid.recalled = again;
    bool told = paid.unmatchedUnits == 0;
    if (recall && !recall->toldApart) {
        // The recall could not tell the order's other receipts: they must make up its bill now.
        told = told && payExactly(order, QList<Receipt>(standing) << recall->voided, decimalDigits);
    } else if (!recall && standing.isEmpty() && showsPayment(order)) {
        // Payments on an order whose voided receipts paid only part of it, and no receipt that
        // stands to hold them: another receipt may stand where this till does not read. (An
        // order recalled and changed since holds no payment: all of it is due.)
        told = voided.isEmpty() || again.has_value();
    }
    if (!told) {
        qCWarning(lcApplication).noquote()
            << "the standing receipts of order" << orderSequenceText(order.orderCode)
            << "cannot be told:" << standing.size() << "standing," << voided.size() << "voided,"
            << paid.unmatchedUnits << "units not on the order";
        PaidBefore untold = none;
        untold.unknown = true;
        untold.receipts = standing;
        untold.recalled = again;
        co_return untold;
    }
    if (standing.isEmpty())
        co_return none; // nothing stands: the whole order is due
    if (recall && !recall->toldApart) {
        // The recall left the order's payments as the server holds them: the voided receipt's
        // are no payment of the bill paid again.
        Receipt payments = recall->voided;
        payments.items.clear();
        const PaidBefore voidedPart = takeOff(rest, {payments}, decimalDigits);
        paid.taken.add(voidedPart.taken);
    }
    order = std::move(rest);
    co_return paid;
}

PaidBefore PaidBefore::takeOff(Order &order, const QList<Receipt> &standing, int decimalDigits)
{
    PaidBefore paid;
    paid.receipts = standing;
    if (standing.isEmpty())
        return paid;
    const double half = 0.5 / std::pow(10.0, decimalDigits);
    QList<ReceiptItemDiscount> rows;
    const Taken held = Taken::heldBy(standing);
    for (const Receipt &receipt : standing) {
        paid.total += receipt.totalAmount + receipt.cashtip + receipt.credittip;
        paid.guests += receipt.guest;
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
            paid.unmatchedUnits += std::max<qint64>(0, units);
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
        paid.taken.rows.append(p);
        return true;
    });
    // Each amount gives up what the standing receipts hold of it, never below none.
    const auto less = [](double &amount, double by, double &taken) {
        taken = std::min(amount, by);
        amount = std::max(0.0, amount - by);
    };
    less(order.cashReceived, held.cashReceived, paid.taken.cashReceived);
    less(order.cashTip, held.cashTip, paid.taken.cashTip);
    less(order.creditTip, held.creditTip, paid.taken.creditTip);
    less(order.cashAmount, held.cash, paid.taken.cash);
    less(order.credit, held.credit, paid.taken.credit);
    less(order.emoney, held.eMoney, paid.taken.eMoney);
    less(order.coupon, held.coupon, paid.taken.coupon);
    less(order.accountReceivable, held.unpaid, paid.taken.unpaid);
    order.change = 0;
    return paid;
}

qint64 PaidBefore::guestsOfTheRest(const Order &order) const
{
    // The guests of the bills that stand are on their receipts already.
    if (isEmpty())
        return order.guest;
    if (recalled)
        return std::max<qint64>(0, recalled->guest);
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

Order PaidBefore::onTheServer(const Order &rest) const
{
    if (isEmpty())
        return rest;
    Order order = rest;
    order.items = heldItems;
    order.guest = heldGuests;
    taken.putBack(order);
    return order;
}

void PaidBefore::Taken::add(const Taken &other)
{
    rows.append(other.rows);
    cashReceived += other.cashReceived;
    cashTip += other.cashTip;
    creditTip += other.creditTip;
    cash += other.cash;
    credit += other.credit;
    eMoney += other.eMoney;
    coupon += other.coupon;
    unpaid += other.unpaid;
}

PaidBefore::Taken PaidBefore::Taken::heldBy(const QList<Receipt> &receipts)
{
    Taken held;
    for (const Receipt &receipt : receipts) {
        held.cashReceived += receipt.cashReceived;
        held.cashTip += receipt.cashtip;
        held.creditTip += receipt.credittip;
        held.cash += receipt.cash;
        held.credit += receipt.credit;
        held.coupon += receipt.coupon;
        for (const ReceiptItemDiscount &row : receipt.promotions) {
            if (row.paymentType == toWire(PaymentType::EMoney))
                held.eMoney += row.monetaryValue;
            else if (row.paymentType == toWire(PaymentType::Unpaid))
                held.unpaid += row.monetaryValue;
        }
    }
    return held;
}

void PaidBefore::Taken::putBack(Order &order) const
{
    order.promotions.append(rows);
    order.cashReceived += cashReceived;
    order.cashTip += cashTip;
    order.creditTip += creditTip;
    order.cashAmount += cash;
    order.credit += credit;
    order.emoney += eMoney;
    order.coupon += coupon;
    order.accountReceivable += unpaid;
}

QString PaidBefore::unknownMessage()
{
    return tr(QStringLiteral("clientNotification.standingReceiptsUnknown"));
}

} // namespace brevane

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

// What a receipt's line sells, quantity aside: its product, half flag, unit price and toppings,
// the toppings in a settled order whatever order they are listed in.
QString soldKey(const ReceiptItem &item, bool isHalf)
{
    QStringList toppings;
    for (const ReceiptItem &topping : item.toppings)
        toppings.append(QLatin1Char('[') + soldKey(topping, false) + QLatin1Char(']'));
    toppings.sort();
    return item.menuCode + QLatin1Char('|') + QString::number(int(isHalf)) + QLatin1Char('|') +
           priceKey(item.price) + toppings.join(QString());
}

// The same of an order's line.
QString soldKey(const OrderItem &line)
{
    QString code = line.menuCode;
    if (code.isEmpty() && line.product)
        code = line.product->code;
    QStringList toppings;
    for (const OrderItem &topping : line.toppingItems)
        toppings.append(QLatin1Char('[') + soldKey(topping) + QLatin1Char(']'));
    toppings.sort();
    return code + QLatin1Char('|') + QString::number(int(line.isHalf)) + QLatin1Char('|') +
           priceKey(line.price) + toppings.join(QString());
}

} // namespace

namespace {

// Whether `order` holds a payment: a payment row or an amount paid.
bool showsPayment(const Order &order)
{
    const bool row = std::any_of(order.promotions.cbegin(), order.promotions.cend(),
                                 [](const PromotionPtr &p) { return PaidBefore::isPayment(p); });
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
    // A paid order's receipts paid all of it, and what a recall here kept of it is over.
    if (order.isPaid || order.status == QLatin1String("Paid")) {
        OrderReceipts::forget(order);
        co_return none;
    }
    const QList<OrderReceipts::Recall> recalls = OrderReceipts::recallsOf(order);
    if (recalls.isEmpty() && !mayStand(order))
        co_return none;
    QList<Receipt> all;
    try {
        // Told once, by the caller: what cannot be told is named there.
        all = co_await OrderReceipts::read(order, false);
    } catch (const std::exception &e) {
        qCWarning(lcApplication).noquote() << "receipts of the order not read:" << e.what();
        PaidBefore unread = none;
        unread.unknown = true;
        co_return unread;
    }
    co_return decide(order, all, recalls, decimalDigits);
}

namespace {

// Units of `lines` by what they sell.
QHash<QString, qint64> unitsOf(const QList<OrderItem> &lines)
{
    QHash<QString, qint64> units;
    for (const OrderItem &line : lines)
        units[soldKey(line)] += std::max<qint64>(0, line.quantity);
    return units;
}

QHash<QString, qint64> unitsOf(const Receipt &receipt)
{
    QHash<QString, qint64> units;
    for (const ReceiptMainItem &item : receipt.items)
        units[soldKey(item, item.isHalf)] += std::max<qint64>(0, item.quantity);
    return units;
}

// Takes `by` off `units`, never below none; true when `units` held all of it.
bool takeUnits(QHash<QString, qint64> &units, const QHash<QString, qint64> &by)
{
    bool all = true;
    for (auto it = by.cbegin(); it != by.cend(); ++it) {
        qint64 &left = units[it.key()];
        all = all && left >= it.value();
        left = std::max<qint64>(0, left - it.value());
    }
    return all;
}

qint64 unitCount(const QHash<QString, qint64> &units)
{
    qint64 sum = 0;
    for (const qint64 n : units)
        sum += n;
    return sum;
}

// Whether the payments left on `order` are exactly those `receipts` hold together: their
// payment rows one for one, and their cash handed over, cards, vouchers and tips. Cash is
// compared by what was handed over: an order's cash rows are the notes handed over, a receipt's
// may be the cash it kept.
bool holdsExactly(const Order &order, const QList<Receipt> &receipts, double half)
{
    QList<PromotionPtr> rows;
    for (const PromotionPtr &p : order.promotions) {
        if (PaidBefore::isPayment(p) && !p->isType(PaymentType::Cash))
            rows.append(p);
    }
    for (const Receipt &receipt : receipts) {
        for (const ReceiptItemDiscount &row : receipt.promotions) {
            if (!PaidBefore::isPayment(row) || row.paymentType == toWire(PaymentType::Cash))
                continue;
            const auto same = std::find_if(rows.begin(), rows.end(), [&](const PromotionPtr &p) {
                return PaidBefore::sameRow(row, *p, half);
            });
            if (same == rows.end())
                return false;
            rows.erase(same);
        }
    }
    if (!rows.isEmpty())
        return false;
    const PaidBefore::Taken held = PaidBefore::Taken::heldBy(receipts);
    const auto same = [half](double a, double b) { return std::abs(a - b) < half; };
    return same(order.cashReceived, held.cashReceived) && same(order.cashTip, held.cashTip) &&
           same(order.creditTip, held.creditTip) && same(order.credit, held.credit) &&
           same(order.coupon, held.coupon);
}

// Whether `order` shows no payment at all.
bool noPaymentOn(const Order &order, double half)
{
    return holdsExactly(order, {}, half) && order.emoney < half && order.accountReceivable < half;
}

} // namespace

PaidBefore PaidBefore::decide(Order &order, const QList<Receipt> &all,
                              const QList<OrderReceipts::Recall> &recalls, int decimalDigits)
{
    const double half = 0.5 / std::pow(10.0, decimalDigits);
    PaidBefore none;
    none.heldGuests = order.guest;
    QList<Receipt> standing, voided;
    for (const Receipt &receipt : all) {
        if (receipt.isDeleted)
            voided.prepend(receipt); // the last voided first
        else if (receipt.status == ReceiptStatus::Normal)
            standing.append(receipt);
    }
    Order rest = order;
    PaidBefore paid = takeOff(rest, standing, decimalDigits);
    paid.heldGuests = order.guest;
    paid.heldItems = order.items;
    // Units a recall here saw paid on receipts no list it read held, and that no receipt read
    // now holds: a receipt stands where this terminal does not read.
    QHash<QString, qint64> unseen;
    for (const OrderReceipts::Recall &recall : recalls) {
        const QHash<QString, qint64> units = unitsOf(recall.unseen);
        for (auto it = units.cbegin(); it != units.cend(); ++it)
            unseen[it.key()] += it.value();
    }
    for (const Receipt &receipt : std::as_const(voided)) {
        const bool recalledHere =
            std::any_of(recalls.cbegin(), recalls.cend(), [&](const OrderReceipts::Recall &r) {
                return ReceiptRepository::sameReceipt(r.voided, receipt);
            });
        if (!recalledHere)
            takeUnits(unseen, unitsOf(receipt));
    }
    QHash<QString, qint64> onTheBill = unitsOf(rest.items);
    QHash<QString, qint64> stillUnseen = unseen;
    for (auto it = stillUnseen.begin(); it != stillUnseen.end(); ++it)
        it.value() = std::min(it.value(), onTheBill.value(it.key()));
    const bool elsewhere = unitCount(stillUnseen) > 0;
    if (paid.unmatchedUnits > 0 || elsewhere) {
        qCWarning(lcApplication).noquote()
            << "the standing receipts of order" << orderSequenceText(order.orderCode)
            << "cannot be told:" << standing.size() << "standing," << voided.size() << "voided,"
            << paid.unmatchedUnits << "units not on the order," << unitCount(stillUnseen)
            << "units paid where this terminal does not read";
        PaidBefore untold = none;
        untold.unknown = true;
        untold.elsewhere = elsewhere && paid.unmatchedUnits == 0;
        untold.receipts = standing;
        return untold;
    }
    // The payments of voided receipts the order still holds (a server that keeps them, a recall
    // that could not write the order back) are no money received. The last voided ones are
    // tried first, alone and then together.
    if (!voided.isEmpty() && !noPaymentOn(rest, half)) {
        const qsizetype n = std::min<qsizetype>(voided.size(), 10);
        for (quint32 set = 1; set < (1u << n); ++set) {
            QList<Receipt> some;
            for (qsizetype i = 0; i < n; ++i) {
                if (set & (1u << i))
                    some.append(voided[i]);
            }
            if (!holdsExactly(rest, some, half))
                continue;
            rest.promotions.removeIf([](const PromotionPtr &p) { return isPayment(p); });
            rest.cashReceived = rest.change = rest.cashAmount = rest.cashTip = rest.creditTip =
                rest.credit = rest.emoney = rest.coupon = rest.accountReceivable = 0;
            break;
        }
    }
    // Nothing read stands, yet the order holds a payment no voided receipt holds that covers
    // less than its bill, and units no voided receipt paid: a bill of a split whose receipt is
    // filed where this terminal does not read paid them. (A choice for this bill covers all of
    // it; an order recalled whole and changed since holds the new lines alone.)
    if (standing.isEmpty() && !voided.isEmpty() && !noPaymentOn(rest, half)) {
        QHash<QString, qint64> unpaid = unitsOf(rest.items);
        for (const Receipt &receipt : std::as_const(voided))
            takeUnits(unpaid, unitsOf(receipt));
        const double held = rest.cashReceived - rest.change + rest.credit + rest.emoney +
                            rest.coupon + rest.accountReceivable;
        if (unitCount(unpaid) > 0 && held + half < order.totalAmount) {
            qCWarning(lcApplication).noquote()
                << "the standing receipts of order" << orderSequenceText(order.orderCode)
                << "cannot be told: a payment of" << held << "beside" << unitCount(unpaid)
                << "units no receipt read paid";
            PaidBefore untold = none;
            untold.unknown = true;
            untold.elsewhere = true;
            return untold;
        }
    }
    // The guests of the bill left: those of the voided bills it is made of, the last first.
    QHash<QString, qint64> left = unitsOf(rest.items);
    qint64 voidedGuests = 0;
    bool made = false;
    for (const Receipt &receipt : std::as_const(voided)) {
        QHash<QString, qint64> trial = left;
        if (!takeUnits(trial, unitsOf(receipt)))
            continue;
        left = std::move(trial);
        voidedGuests += receipt.guest;
        made = true;
    }
    if (made && unitCount(left) == 0)
        paid.restGuests = std::max<qint64>(0, voidedGuests);
    order = std::move(rest);
    if (standing.isEmpty()) {
        // Nothing stands: all of the order is due.
        none.heldItems = paid.heldItems;
        return none;
    }
    return paid;
}

QList<OrderItem> PaidBefore::unseenAtRecall(const Order &order, const QList<Receipt> &all,
                                            const Receipt &voided, int decimalDigits)
{
    // A voided receipt paid well before another receipt of the order was paid again since: its
    // lines are on that later payment's receipts, not its own.
    constexpr qint64 kSamePostMs = 2000;
    QDateTime lastPaid;
    for (const Receipt &receipt : all) {
        if (receipt.timePayment.isValid() &&
            (!lastPaid.isValid() || receipt.timePayment > lastPaid))
            lastPaid = receipt.timePayment;
    }
    QList<Receipt> holders;
    bool openBefore = false;
    for (const Receipt &receipt : all) {
        if (ReceiptRepository::sameReceipt(receipt, voided) || !receipt.isDeleted) {
            holders.append(receipt); // the voided one, those standing and the checks waiting
            continue;
        }
        const bool paidAgain = receipt.timePayment.isValid() && lastPaid.isValid() &&
                               receipt.timePayment.msecsTo(lastPaid) > kSamePostMs;
        if (paidAgain)
            continue;
        holders.append(receipt);
        openBefore = true;
    }
    // Open again already before this recall, the order may have taken new lines since: those
    // are due, not paid anywhere.
    if (openBefore)
        return {};
    Order left = order;
    takeOff(left, holders, decimalDigits);
    return left.items;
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
            return sameRow(r, *p, half);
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
    less(order.change, held.change, paid.taken.change);
    less(order.cashTip, held.cashTip, paid.taken.cashTip);
    less(order.creditTip, held.creditTip, paid.taken.creditTip);
    less(order.cashAmount, held.cash, paid.taken.cash);
    less(order.credit, held.credit, paid.taken.credit);
    less(order.emoney, held.eMoney, paid.taken.eMoney);
    less(order.coupon, held.coupon, paid.taken.coupon);
    less(order.accountReceivable, held.unpaid, paid.taken.unpaid);
    return paid;
}

qint64 PaidBefore::guestsOfTheRest(const Order &order) const
{
    // The guests of the bills that stand are on their receipts already.
    if (isEmpty())
        return order.guest;
    if (restGuests)
        return *restGuests;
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

Order PaidBefore::onTheServer(const Order &rest, int decimalDigits) const
{
    if (isEmpty())
        return rest;
    Order order = rest;
    order.items = heldItems;
    order.guest = heldGuests;
    taken.putBack(order);
    // The totals are those of all of its lines: the rest's, and those of the lines paid before
    // as the money engine reckons them alone.
    Order paidLines = rest;
    paidLines.items = items;
    paidLines.promotions.clear();
    // Reckoned on copies: the rest's line discounts are not touched.
    const auto ownPromotions = [](auto &self, OrderItem &line) -> void {
        for (PromotionPtr &p : line.promotions) {
            if (p)
                p = std::make_shared<Promotion>(*p);
        }
        for (OrderItem &topping : line.toppingItems)
            self(self, topping);
    };
    for (OrderItem &line : paidLines.items)
        ownPromotions(ownPromotions, line);
    paidLines.estimatePro(decimalDigits);
    const auto addTotal = [&](double Order::*amount) {
        order.*amount = rest.*amount + paidLines.*amount;
    };
    for (double Order::*amount :
         {&Order::billTotalPrice, &Order::billTotalPriceExcludeTax, &Order::itemDiscount,
          &Order::itemDiscountExcludeVAT, &Order::taxExclude, &Order::taxInclude,
          &Order::totalAmount, &Order::totalTaxExclude, &Order::totalTaxInclude,
          &Order::totalServiceCharge, &Order::totalServiceChargeExcludeVat,
          &Order::serviceChargeVat})
        addTotal(amount);
    return order;
}

void PaidBefore::Taken::add(const Taken &other)
{
    rows.append(other.rows);
    cashReceived += other.cashReceived;
    change += other.change;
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
        held.change += receipt.cashChange;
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
    order.change += change;
    order.cashTip += cashTip;
    order.creditTip += creditTip;
    order.cashAmount += cash;
    order.credit += credit;
    order.emoney += eMoney;
    order.coupon += coupon;
    order.accountReceivable += unpaid;
}

bool PaidBefore::isPayment(const PromotionPtr &p)
{
    return p && (p->isType(PaymentType::Cash) || p->isType(PaymentType::Credit) ||
                 p->isType(PaymentType::EMoney) || p->isType(PaymentType::Voucher) ||
                 p->isType(PaymentType::Unpaid));
}

bool PaidBefore::isPayment(const ReceiptItemDiscount &row)
{
    for (PaymentType type : {PaymentType::Cash, PaymentType::Credit, PaymentType::EMoney,
                             PaymentType::Voucher, PaymentType::Unpaid}) {
        if (row.paymentType == toWire(type))
            return true;
    }
    return false;
}

bool PaidBefore::sameRow(const ReceiptItemDiscount &row, const Promotion &payment, double half)
{
    return row.paymentType == payment.type && row.paymentName == payment.name &&
           std::abs(row.monetaryValue - payment.applyValueInclude) < half;
}

QString PaidBefore::alert() const
{
    if (elsewhere)
        return tr(QStringLiteral("clientNotification.standingReceiptsElsewhere"));
    return unknownMessage();
}

QString PaidBefore::unknownMessage()
{
    return tr(QStringLiteral("clientNotification.standingReceiptsUnknown"));
}

} // namespace brevane

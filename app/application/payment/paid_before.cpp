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

bool PaidBefore::showsPayment(const Order &order)
{
    const bool row = std::any_of(order.promotions.cbegin(), order.promotions.cend(),
                                 [](const PromotionPtr &p) { return isPayment(p); });
    return row || order.cashReceived != 0 || order.credit != 0 || order.emoney != 0 ||
           order.coupon != 0 || order.accountReceivable != 0;
}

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
        unread.untold = Untold::Unread;
        co_return unread;
    }
    co_return decide(order, all, recalls, decimalDigits);
}

namespace {

using Units = QHash<QString, qint64>;

// Units of `lines` by what they sell.
Units unitsOf(const QList<OrderItem> &lines)
{
    Units units;
    for (const OrderItem &line : lines)
        units[soldKey(line)] += std::max<qint64>(0, line.quantity);
    return units;
}

Units unitsOf(const Receipt &receipt)
{
    Units units;
    for (const ReceiptMainItem &item : receipt.items)
        units[soldKey(item, item.isHalf)] += std::max<qint64>(0, item.quantity);
    return units;
}

// Takes `by` off `units`, never below none; true when `units` held all of it.
bool takeUnits(Units &units, const Units &by)
{
    bool all = true;
    for (auto it = by.cbegin(); it != by.cend(); ++it) {
        qint64 &left = units[it.key()];
        all = all && left >= it.value();
        left = std::max<qint64>(0, left - it.value());
    }
    return all;
}

qint64 unitCount(const Units &units)
{
    qint64 sum = 0;
    for (const qint64 n : units)
        sum += n;
    return sum;
}

// Copies of `lines` holding the units of `units` (which they give up), line by line.
QList<OrderItem> linesOf(QList<OrderItem> &lines, Units units)
{
    QList<OrderItem> taken;
    for (OrderItem &line : lines) {
        qint64 &left = units[soldKey(line)];
        const qint64 n = std::min(left, std::max<qint64>(0, line.quantity));
        if (n <= 0)
            continue;
        OrderItem given = line.copyWith(n);
        given.recaculate();
        taken.append(std::move(given));
        line.quantity -= n;
        line.recaculate();
        left -= n;
    }
    lines.removeIf([](const OrderItem &line) { return line.quantity == 0; });
    return taken;
}

// `a` with the receipts of `b` it does not hold yet.
QList<Receipt> united(QList<Receipt> a, const QList<Receipt> &b)
{
    for (const Receipt &receipt : b) {
        const bool known = std::any_of(a.cbegin(), a.cend(), [&](const Receipt &r) {
            return ReceiptRepository::sameReceipt(r, receipt);
        });
        if (!known)
            a.append(receipt);
    }
    return a;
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

// Whether a payment on `order` shares something with one of `voided` without the order's
// payments being exactly some of theirs: one of its rows of the same kind, name and amount, the
// same cash handed over, or the same cash kept for the bill. A cash tip entered on a receipt
// after its payment adds to the receipt's cash, and to its cash handed over where that did not
// cover the tip, never to the order's: the cash the bill kept is the receipt's less its tip.
bool sharesWith(const Order &order, const QList<Receipt> &voided, double half)
{
    for (const Receipt &receipt : voided) {
        if (order.cashReceived >= half &&
            std::abs(order.cashReceived - receipt.cashReceived) < half)
            return true;
        if (order.cashAmount >= half &&
            std::abs(order.cashAmount - (receipt.cash - receipt.cashtip)) < half)
            return true;
        for (const ReceiptItemDiscount &row : receipt.promotions) {
            if (!PaidBefore::isPayment(row) || row.paymentType == toWire(PaymentType::Cash))
                continue;
            const bool same = std::any_of(
                order.promotions.cbegin(), order.promotions.cend(), [&](const PromotionPtr &p) {
                    return PaidBefore::isPayment(p) && !p->isType(PaymentType::Cash) &&
                           PaidBefore::sameRow(row, *p, half);
                });
            if (same)
                return true;
        }
    }
    return false;
}

// The payments on `order`: each payment row but cash, the cash handed over, and what its amounts
// hold beyond its rows (tips among them).
QList<PaidBefore::OpenPayment> paymentsOn(const Order &order, double half)
{
    QList<PaidBefore::OpenPayment> payments;
    QHash<QString, double> inRows;
    for (const PromotionPtr &p : order.promotions) {
        if (!PaidBefore::isPayment(p) || p->isType(PaymentType::Cash))
            continue;
        payments.append({p, p->type, p->name, p->applyValueInclude});
        inRows[p->type] += p->applyValueInclude;
    }
    const auto amount = [&](PaymentType type, double value) {
        const double beyond = value - inRows.value(toWire(type));
        if (beyond >= half)
            payments.append({nullptr, toWire(type), QString(), beyond});
    };
    amount(PaymentType::Cash, order.cashReceived);
    amount(PaymentType::Credit, order.credit);
    amount(PaymentType::EMoney, order.emoney);
    amount(PaymentType::Voucher, order.coupon);
    amount(PaymentType::Unpaid, order.accountReceivable);
    if (order.cashTip >= half)
        payments.append({nullptr, toWire(PaymentType::Cash), QStringLiteral("tip"), order.cashTip});
    if (order.creditTip >= half)
        payments.append(
            {nullptr, toWire(PaymentType::Credit), QStringLiteral("tip"), order.creditTip});
    return payments;
}

// Takes every payment off `order`: nothing is received on it.
void dropPayments(Order &order)
{
    order.promotions.removeIf([](const PromotionPtr &p) { return PaidBefore::isPayment(p); });
    order.cashReceived = order.change = order.cashAmount = order.cashTip = order.creditTip =
        order.credit = order.emoney = order.coupon = order.accountReceivable = 0;
}

// What identifies the facts a manager settles: the receipts read, the order's lines and its
// payments.
QString factsKey(const Order &order, const QList<Receipt> &all, double half)
{
    QStringList parts;
    for (const Receipt &r : all)
        parts.append(QStringLiteral("R%1/%2/%3/%4")
                         .arg(r.posno)
                         .arg(r.checkNumber)
                         .arg(int(r.isDeleted))
                         .arg(toWire(r.status)));
    QStringList units;
    const Units held = unitsOf(order.items);
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        units.append(it.key() + QLatin1Char('x') + QString::number(it.value()));
    units.sort();
    parts.append(units);
    for (const PaidBefore::OpenPayment &p : paymentsOn(order, half))
        parts.append(p.kind + QLatin1Char(':') + p.name + QLatin1Char(':') +
                     QString::number(p.amount, 'f', 4));
    return parts.join(QLatin1Char(';'));
}

QHash<QString, PaidBefore::SettledHere> &settledChoices()
{
    static QHash<QString, PaidBefore::SettledHere> confirmed;
    return confirmed;
}

} // namespace

void PaidBefore::settledHere(SettledHere choice)
{
    qCInfo(lcApplication).noquote() << "a bill no read could tell was settled here, allowed by"
                                    << choice.staffName << "(" << choice.staffCode << ")";
    const QString key = choice.key;
    settledChoices().insert(key, std::move(choice));
}

void PaidBefore::forgetSettledHere()
{
    settledChoices().clear();
}

PaidBefore PaidBefore::decide(Order &order, const QList<Receipt> &all,
                              const QList<OrderReceipts::Recall> &recalls, int decimalDigits,
                              const std::optional<SettledHere> &settled)
{
    const double half = 0.5 / std::pow(10.0, decimalDigits);
    PaidBefore none;
    none.heldGuests = order.guest;
    QList<Receipt> standing, voided, holders;
    for (const Receipt &receipt : all) {
        if (receipt.isDeleted) {
            voided.prepend(receipt); // the last voided first
            holders.append(receipt);
        } else if (receipt.status == ReceiptStatus::Normal) {
            standing.append(receipt);
        } else {
            holders.append(receipt); // a check waiting holds its lines
        }
    }
    Order rest = order;
    PaidBefore paid = takeOff(rest, standing, decimalDigits);
    paid.heldGuests = order.guest;
    paid.heldItems = order.items;

    // Every receipt read holds its own lines: the units on the bill none of them holds.
    Units unheld = unitsOf(rest.items);
    for (const Receipt &receipt : std::as_const(holders))
        takeUnits(unheld, unitsOf(receipt));
    // What the recalls made here read: the units of the order then that no receipt read, then
    // or now, holds were paid where this terminal does not read.
    bool placedAll = false;
    Units unplaced;
    QStringList named;
    for (const OrderReceipts::Recall &recall : recalls) {
        if (!recall.orderRead)
            continue;
        Units left = unitsOf(recall.lines);
        for (const Receipt &receipt : united(recall.read, all))
            takeUnits(left, unitsOf(receipt));
        if (unitCount(left) == 0) {
            placedAll = true;
            continue;
        }
        for (auto it = left.cbegin(); it != left.cend(); ++it)
            unplaced[it.key()] += it.value();
        for (const QString &pos : recall.unreadPos) {
            if (!named.contains(pos))
                named.append(pos);
        }
    }
    const Units onTheBill = unitsOf(rest.items);
    for (auto it = unplaced.begin(); it != unplaced.end(); ++it)
        it.value() = std::min(it.value(), onTheBill.value(it.key()));

    // Each payment left on the bill: exactly some voided receipts' (they go), sharing something
    // with one without being exactly theirs (unexplained), or a choice for this bill.
    enum class Left { Nothing, Voided, Unexplained, Choice };
    Left left = noPaymentOn(rest, half) ? Left::Nothing : Left::Choice;
    if (left != Left::Nothing && !voided.isEmpty()) {
        const qsizetype n = std::min<qsizetype>(voided.size(), 10);
        for (quint32 set = 1; set < (1u << n) && left == Left::Choice; ++set) {
            QList<Receipt> some;
            for (qsizetype i = 0; i < n; ++i) {
                if (set & (1u << i))
                    some.append(voided[i]);
            }
            if (holdsExactly(rest, some, half))
                left = Left::Voided;
        }
        if (left == Left::Choice && sharesWith(rest, voided, half))
            left = Left::Unexplained;
    }

    Untold why = Untold::None;
    if (paid.unmatchedUnits > 0)
        why = Untold::StandingChanged;
    else if (unitCount(unplaced) > 0)
        why = named.isEmpty() ? Untold::Unplaced : Untold::Elsewhere;
    else if (left == Left::Unexplained)
        why = Untold::Unexplained;
    else if (left != Left::Nothing && unitCount(unheld) > 0 && !placedAll)
        why = Untold::Unplaced;

    if (why != Untold::None) {
        PaidBefore untold = none;
        untold.unknown = true;
        untold.untold = why;
        untold.elsewhere = why == Untold::Elsewhere;
        untold.elsewherePos = named.join(QStringLiteral(", "));
        untold.receipts = standing;
        untold.facts.read = all;
        untold.facts.order = order;
        untold.facts.payments = paymentsOn(rest, half);
        Order scratch = rest;
        for (auto it = unplaced.cbegin(); it != unplaced.cend(); ++it)
            unheld[it.key()] = std::max(unheld.value(it.key()), it.value());
        untold.facts.unheld = linesOf(scratch.items, unheld);
        untold.facts.key = factsKey(order, all, half);
        const auto confirmed = settledChoices().constFind(untold.facts.key);
        const SettledHere *choice = settled && settled->key == untold.facts.key        ? &*settled
                                    : !settled && confirmed != settledChoices().cend() ? &*confirmed
                                                                                       : nullptr;
        if (choice) {
            PaidBefore told = untold.settle(*choice, order, decimalDigits);
            qCInfo(lcApplication).noquote()
                << "the bill of order" << orderSequenceText(order.orderCode)
                << "as a manager settled it here:" << told.settledBy;
            return told;
        }
        qCWarning(lcApplication).noquote()
            << "the standing receipts of order" << orderSequenceText(order.orderCode)
            << "cannot be told:" << standing.size() << "standing," << voided.size() << "voided,"
            << paid.unmatchedUnits << "units not on the order," << unitCount(unplaced)
            << "units a recall here could not place," << unitCount(unheld)
            << "units on no receipt read, the payments left" << int(left);
        return untold;
    }
    if (left == Left::Voided)
        dropPayments(rest);

    // The guests of the bill left: those of the voided bills it is made of, the last first.
    Units leftUnits = unitsOf(rest.items);
    qint64 voidedGuests = 0;
    bool made = false;
    for (const Receipt &receipt : std::as_const(voided)) {
        Units trial = leftUnits;
        if (!takeUnits(trial, unitsOf(receipt)))
            continue;
        leftUnits = std::move(trial);
        voidedGuests += receipt.guest;
        made = true;
    }
    if (made && unitCount(leftUnits) == 0)
        paid.restGuests = std::max<qint64>(0, voidedGuests);
    order = std::move(rest);
    if (standing.isEmpty()) {
        // Nothing stands: all of the order is due.
        none.heldItems = paid.heldItems;
        return none;
    }
    return paid;
}

PaidBefore PaidBefore::settle(const SettledHere &choice, Order &bill, int decimalDigits) const
{
    QList<Receipt> standing;
    for (const Receipt &receipt : facts.read) {
        if (!receipt.isDeleted && receipt.status == ReceiptStatus::Normal)
            standing.append(receipt);
    }
    Order rest = facts.order;
    PaidBefore out = takeOff(rest, standing, decimalDigits);
    out.heldGuests = facts.order.guest;
    out.heldItems = facts.order.items;
    // A payment paid on another bill stays on the order as the server holds it; every other one
    // goes. None is received on this bill.
    bool anotherBill = false;
    QStringList marked;
    for (qsizetype i = 0; i < facts.payments.size(); ++i) {
        if (!choice.paidOnAnotherBill.value(i, false))
            continue;
        const OpenPayment &p = facts.payments[i];
        anotherBill = true;
        marked.append(p.kind + QLatin1Char(' ') + p.name + QLatin1Char(' ') +
                      QString::number(p.amount, 'f', decimalDigits));
        if (p.row)
            out.taken.rows.append(p.row);
        if (p.name == QLatin1String("tip")) {
            (p.kind == toWire(PaymentType::Cash) ? out.taken.cashTip : out.taken.creditTip) +=
                p.amount;
        } else if (p.kind == toWire(PaymentType::Cash)) {
            out.taken.cashReceived += rest.cashReceived;
            out.taken.change += rest.change;
            out.taken.cash += rest.cashAmount;
        } else if (p.kind == toWire(PaymentType::Credit)) {
            out.taken.credit += p.amount;
        } else if (p.kind == toWire(PaymentType::EMoney)) {
            out.taken.eMoney += p.amount;
        } else if (p.kind == toWire(PaymentType::Voucher)) {
            out.taken.coupon += p.amount;
        } else if (p.kind == toWire(PaymentType::Unpaid)) {
            out.taken.unpaid += p.amount;
        }
    }
    dropPayments(rest);
    // What the payments paid on another bill paid: the units on the bill no receipt holds.
    if (anotherBill)
        out.items.append(linesOf(rest.items, unitsOf(facts.unheld)));
    out.settledBy =
        choice.staffName + QStringLiteral(" (") + choice.staffCode + QStringLiteral("): ") +
        (marked.isEmpty() ? QStringLiteral("no payment") : marked.join(QStringLiteral(", "))) +
        QStringLiteral(" paid on another bill");
    bill = std::move(rest);
    return out;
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
    // ... with the reductions their receipts took, which go back on the order too.
    paidLines.promotions.clear();
    for (const PromotionPtr &row : taken.rows) {
        if (row && !isPayment(row))
            paidLines.promotions.append(std::make_shared<Promotion>(*row));
    }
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
    switch (untold) {
    case Untold::Elsewhere:
        return tr(QStringLiteral("clientNotification.standingReceiptsElsewhere"),
                  {elsewherePos, elsewherePos});
    case Untold::StandingChanged:
        return tr(QStringLiteral("clientNotification.standingReceiptsChanged"));
    case Untold::Unexplained:
        return tr(QStringLiteral("clientNotification.standingReceiptsUnexplained"));
    case Untold::Unplaced:
        return tr(QStringLiteral("clientNotification.standingReceiptsUnplaced"));
    case Untold::Unread:
    case Untold::None:
        break;
    }
    return unknownMessage();
}

QString PaidBefore::unknownMessage()
{
    return tr(QStringLiteral("clientNotification.standingReceiptsUnknown"));
}

} // namespace brevane

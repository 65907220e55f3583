#include "app/domain/money/receipts_by_tax.h"

#include "app/core/number_format.h"

#include <memory>

namespace brevane {

namespace {

// Cuts `amount` into one share per weight. Each share is the rounded running total of the
// amount up to its part, minus the running total before it: rounding never piles up on one
// part, and the shares add up to `amount`. Without any weight the last part takes it all.
QList<double> apportion(double amount, const QList<double> &weights, int decimalPlaces)
{
    double whole = 0;
    for (double weight : weights)
        whole += weight;
    QList<double> shares;
    shares.reserve(weights.size());
    double running = 0;
    double before = 0;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        running += weights.at(i);
        double upTo = 0;
        if (i + 1 == weights.size())
            upTo = amount;
        else if (whole != 0)
            upTo = toPrecision(amount * running / whole, decimalPlaces);
        shares.append(toPrecision(upTo - before, decimalPlaces));
        before = upTo;
    }
    return shares;
}

// A part never gives back more than it took: change that rounding put over a part's cash moves
// to the part with the most cash to spare (there is one, since the change given is not above the
// cash received).
void keepChangeWithinCash(QList<double> &change, const QList<double> &cash)
{
    for (qsizetype i = 0; i < change.size(); ++i) {
        const double over = change.at(i) - cash.at(i);
        if (over <= 0)
            continue;
        qsizetype roomiest = i;
        for (qsizetype j = 0; j < change.size(); ++j) {
            if (cash.at(j) - change.at(j) > cash.at(roomiest) - change.at(roomiest))
                roomiest = j;
        }
        if (roomiest == i)
            continue;
        change[i] -= over;
        change[roomiest] += over;
    }
}

// The bill's notes and coins give way to one cash row of the part's share.
void takeCashShare(Order &part, const PromotionPtr &firstCash)
{
    part.promotions.removeIf(
        [](const PromotionPtr &p) { return p && p->isType(PaymentType::Cash); });
    if (!firstCash || part.cashReceived <= 0)
        return;
    auto row = std::make_shared<Promotion>(*firstCash);
    row->value = part.cashReceived;
    row->quantity = 1;
    row->customizeValue = 0;
    row->applyValueInclude = part.cashReceived;
    row->applyValueExclude = part.cashReceived;
    row->isSelected = false;
    part.promotions.append(std::move(row));
}

} // namespace

TakenPayment TakenPayment::of(const Order &bill, const std::optional<Receipt> &recorded)
{
    if (recorded)
        return {recorded->cashReceived, recorded->cashChange, recorded->cashtip,
                recorded->credittip};
    return {bill.cashReceived, bill.change, bill.cashTip, bill.creditTip};
}

QList<Order> receiptsByTax(const Order &bill, const TakenPayment &taken, int decimalPlaces)
{
    Order paid = bill.copyWith();
    paid.cashReceived = taken.cashReceived;
    paid.change = taken.change;
    paid.cashTip = taken.cashTip;
    paid.creditTip = taken.creditTip;

    QList<Order> parts = paid.separateOrderByTax(decimalPlaces);
    if (parts.isEmpty()) {
        // Nothing to split by: the bill is one receipt, never none.
        Order whole = paid.copyWith();
        whole.promotions.clear();
        for (const PromotionPtr &promotion : std::as_const(paid.promotions))
            whole.promotions.append(promotion ? std::make_shared<Promotion>(*promotion) : nullptr);
        parts.append(std::move(whole));
    }

    QList<double> weights;
    weights.reserve(parts.size());
    for (const Order &part : std::as_const(parts))
        weights.append(part.totalAmount - part.totalServiceCharge);
    const QList<double> cash = apportion(taken.cashReceived, weights, decimalPlaces);
    QList<double> change = apportion(taken.change, weights, decimalPlaces);
    keepChangeWithinCash(change, cash);
    const QList<double> cashTip = apportion(taken.cashTip, weights, decimalPlaces);
    const QList<double> creditTip = apportion(taken.creditTip, weights, decimalPlaces);

    const QList<PromotionPtr> notes = paid.cashPromotions();
    const PromotionPtr firstCash = notes.isEmpty() ? nullptr : notes.first();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        Order &part = parts[i];
        part.cashReceived = cash.at(i);
        part.change = change.at(i);
        part.cashTip = cashTip.at(i);
        part.creditTip = creditTip.at(i);
        takeCashShare(part, firstCash);
    }
    return parts;
}

} // namespace brevane

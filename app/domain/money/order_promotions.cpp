// The order's operations on its promotions: per-type views, adding and removing, the merged list
// of means of payment that screens and printouts show, and a few totals and checks. None of them
// recomputes an amount; callers run the money engine after every change.

#include "app/domain/order/order.h"

#include <initializer_list>

namespace brevane {

namespace {

// A null entry matches no type. The lists built with this check therefore hold no nulls, and the
// removals built on it leave null entries where they are.
bool isAnyOf(const PromotionPtr &promotion, std::initializer_list<PaymentType> types)
{
    if (!promotion)
        return false;
    for (PaymentType type : types) {
        if (promotion->isType(type))
            return true;
    }
    return false;
}

} // namespace

// The result keeps the order's own sequence, whatever the sequence of the types asked for, and is
// empty when none match. Its entries are shared pointers to the order's promotions, so changing
// one changes the order, while adding to or removing from the list does not.
QList<PromotionPtr> Order::promotionsOfTypes(std::initializer_list<PaymentType> types) const
{
    QList<PromotionPtr> out;
    for (const PromotionPtr &promotion : promotions) {
        if (isAnyOf(promotion, types))
            out.append(promotion);
    }
    return out;
}

QList<PromotionPtr> Order::cashPromotions() const
{
    return promotionsOfTypes({PaymentType::Cash});
}

QList<PromotionPtr> Order::creditPromotions() const
{
    return promotionsOfTypes({PaymentType::Credit});
}

QList<PromotionPtr> Order::emoneyPromotions() const
{
    return promotionsOfTypes({PaymentType::EMoney});
}

QList<PromotionPtr> Order::voucherPromotions() const
{
    return promotionsOfTypes({PaymentType::Voucher});
}

QList<PromotionPtr> Order::discountBillPromotions() const
{
    return promotionsOfTypes({PaymentType::Discount});
}

QList<PromotionPtr> Order::unPaidPromotions() const
{
    return promotionsOfTypes({PaymentType::Unpaid});
}

// When several service charges are held, the first one wins; estimatePro takes its rate from this
// one. With none, the null result makes estimatePro zero the service charge on the lines.
PromotionPtr Order::serviceChargePromotion() const
{
    for (const PromotionPtr &promotion : promotions) {
        if (promotion && promotion->isType(PaymentType::Service))
            return promotion;
    }
    return nullptr;
}

bool Order::isNotEmptyDiscountBillPromotions() const
{
    for (const PromotionPtr &promotion : promotions) {
        if (promotion && promotion->isType(PaymentType::Discount))
            return true;
    }
    return false;
}

// Compares contents, not pointers, so a separate copy equal to a held promotion counts as
// contained.
bool Order::isContainsPromotion(const Promotion &promotion) const
{
    for (const PromotionPtr &held : promotions) {
        if (held && *held == promotion)
            return true;
    }
    return false;
}

// One unpaid e-money entry is enough to fail. An order without e-money passes, as other types of
// payment are not looked at.
bool Order::isPaymentSucess() const
{
    for (const PromotionPtr &promotion : promotions) {
        if (promotion && promotion->isType(PaymentType::EMoney) && !promotion->isPaid)
            return false;
    }
    return true;
}

bool Order::isInvalidCredit() const
{
    for (const PromotionPtr &promotion : promotions) {
        if (promotion && promotion->isType(PaymentType::Credit) && promotion->value < 1 &&
            promotion->customizeValue < 1)
            return true;
    }
    return false;
}

// Adds up the keyed amounts without rounding, while the engine's credit is the rounded sum of the
// amounts it applied.
double Order::totalCreditPromotion() const
{
    double sum = 0;
    for (const PromotionPtr &promotion : promotions) {
        if (promotion && promotion->isType(PaymentType::Credit))
            sum += promotion->keyedAmount();
    }
    return sum;
}

double Order::totalEMoneyPromotion() const
{
    double sum = 0;
    for (const PromotionPtr &promotion : promotions) {
        if (promotion && promotion->isType(PaymentType::EMoney))
            sum += promotion->keyedAmount();
    }
    return sum;
}

double Order::totalItemDiscValue() const
{
    double sum = 0;
    for (const OrderItem &line : items)
        sum += line.totalItemDiscountValue();
    return sum;
}

QList<OrderItem> Order::itemsHasPromotion() const
{
    QList<OrderItem> out;
    for (const OrderItem &line : items) {
        if (!line.promotions.isEmpty())
            out.append(line);
    }
    return out;
}

QList<OrderItem> Order::getAllItems() const
{
    // Deeper topping lines are listed more than once; the list only answers "is it there".
    QList<OrderItem> out;
    // For a line A with topping B, its topping C and C's topping D, the list is A, B, B, C, C, D,
    // so it must not be used for counts or sums.
    for (const OrderItem &line : items) {
        out.append(line);
        out.append(line.toppingItems);
        for (const OrderItem &topping : line.toppingItems) {
            out.append(topping);
            out.append(topping.toppingItems);
            for (const OrderItem &nested : topping.toppingItems) {
                out.append(nested);
                out.append(nested.toppingItems);
            }
        }
    }
    return out;
}

// Looks at the flags of the lines down to three levels of toppings, not at the promotions: a
// Service promotion alone does not make it true.
bool Order::isContainsServiceCharge() const
{
    for (const OrderItem &line : items) {
        if (line.serviceFlag)
            return true;
        for (const OrderItem &topping : line.toppingItems) {
            if (topping.serviceFlag)
                return true;
            for (const OrderItem &nested : topping.toppingItems) {
                if (nested.serviceFlag)
                    return true;
                for (const OrderItem &deepest : nested.toppingItems) {
                    if (deepest.serviceFlag)
                        return true;
                }
            }
        }
    }
    return false;
}

void Order::addPromotion(PromotionPtr promotion)
{
    promotions.append(std::move(promotion));
}

// Removes every held promotion equal to the given one, not just the first.
void Order::removePromotion(const Promotion &promotion)
{
    promotions.removeIf(
        [&promotion](const PromotionPtr &held) { return held && *held == promotion; });
}

void Order::removeAllVouchers()
{
    promotions.removeIf([](const PromotionPtr &p) { return isAnyOf(p, {PaymentType::Voucher}); });
}

void Order::removeAllUnpaidPromotions()
{
    promotions.removeIf([](const PromotionPtr &p) { return isAnyOf(p, {PaymentType::Unpaid}); });
}

void Order::removeServiceChargePromotion()
{
    promotions.removeIf([](const PromotionPtr &p) { return isAnyOf(p, {PaymentType::Service}); });
}

// Discounts held by the lines themselves stay; cleanPromotion drops those too.
void Order::removeBillDiscountPromotion()
{
    promotions.removeIf([](const PromotionPtr &p) { return isAnyOf(p, {PaymentType::Discount}); });
}

void Order::cleanPromotion()
{
    for (OrderItem &line : items)
        line.promotions = {};
    promotions = {};
}

QList<PromotionPtr> Order::paymentPromotions() const
{
    QList<PromotionPtr> list = promotionsOfTypes(
        {PaymentType::Credit, PaymentType::EMoney, PaymentType::Cash, PaymentType::Unpaid});

    // The cash row shows the cash received; when only notes were picked (no amount received
    // yet), their face values.
    double cash = 0;
    // With cashReceived at 0 and no payment held, cash is 0 and no row is added; with 50 received,
    // the row shows 50 whatever cash entries are held.
    if (list.isEmpty() || cashReceived >= 1) {
        cash = cashReceived;
    } else {
        for (const PromotionPtr &promotion : std::as_const(list)) {
            if (promotion->isType(PaymentType::Cash))
                cash += promotion->value;
        }
    }
    // Safe to dereference without a check, as promotionsOfTypes drops nulls. Only this local list
    // loses its cash entries; the order keeps them.
    list.removeIf([](const PromotionPtr &p) { return p->isType(PaymentType::Cash); });
    if (cash >= 1) {
        // The merged row is a new object that the order does not hold, so changing it leaves the
        // order alone, unlike the other entries. It comes last.
        auto row = std::make_shared<Promotion>();
        row->type = toWire(PaymentType::Cash);
        row->name = QStringLiteral("Cash");
        row->value = cash;
        list.append(std::move(row));
    }
    return list;
}

} // namespace brevane

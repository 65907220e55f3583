// Separating a computed order into one order per tax rate, for printing one receipt per rate:
// each gets the lines taxed at its rate with their totals, and a proportional share of every
// payment and promotion; rounding remainders go to the last one so that the shares add up to the
// order's amounts. The order itself is left as it is.

#include "app/core/number_format.h"
#include "app/domain/order/order.h"

#include <QHash>

namespace brevane {

namespace {

// The discount results that a plain line copy starts over, taken back from the source tree.
void keepDiscounts(OrderItem &copy, const OrderItem &source)
{
    copy.totalDiscount = source.totalDiscount;
    copy.totalDiscountExcludeVat = source.totalDiscountExcludeVat;
    copy.totalDiscountIncludeVATForItemDics = source.totalDiscountIncludeVATForItemDics;
    copy.totalDiscountExcludeVATForItemDics = source.totalDiscountExcludeVATForItemDics;
    for (qsizetype i = 0; i < copy.toppingItems.size() && i < source.toppingItems.size(); ++i)
        keepDiscounts(copy.toppingItems[i], source.toppingItems.at(i));
}

QList<PromotionPtr> ownCopies(const QList<PromotionPtr> &promotions)
{
    QList<PromotionPtr> out;
    out.reserve(promotions.size());
    for (const PromotionPtr &promotion : promotions)
        out.append(promotion ? std::make_shared<Promotion>(*promotion) : nullptr);
    return out;
}

QString typeCode(const Promotion &promotion)
{
    return promotion.type + QLatin1Char('-') + promotion.code;
}

// What a promotion stands for on the bill, to be shared out between the rates. A voucher's
// value is per piece: it stands for that value times its pieces.
double sharedAmount(const Promotion &promotion)
{
    if (promotion.isType(PaymentType::Voucher))
        return (promotion.customizeValue > 0 ? promotion.customizeValue : promotion.value) *
               double(promotion.quantity);
    return promotion.keyedAmount();
}

// Gives a promotion copy its share. A voucher's value per piece becomes its share per piece, so
// each receipt prints (and a recomputation applies) its own share of the voucher, not all of it.
void setShare(Promotion &promotion, double share)
{
    promotion.applyValueInclude = share;
    promotion.customizeValue = share;
    if (promotion.isType(PaymentType::Voucher) && promotion.quantity != 0) {
        promotion.value = share / double(promotion.quantity);
        promotion.customizeValue = promotion.value;
    }
}

} // namespace

QList<Order> Order::separateOrderByTax(int decimalPlaces) const
{
    const auto round = [decimalPlaces](double x) { return toPrecision(x, decimalPlaces); };
    QList<Order> result;
    // An order never computed, or without lines, has nothing to print per rate.
    if (taxList.isEmpty())
        return result;

    // A working copy that no step below may let reach the order or its promotions.
    Order working = copyWith();
    for (qsizetype i = 0; i < working.items.size(); ++i)
        keepDiscounts(working.items[i], items.at(i));
    working.promotions = ownCopies(promotions);

    // A topping line taxed otherwise than its line goes on the receipt of its own rate.
    QList<OrderItem> movedOut;
    for (OrderItem &line : working.items) {
        const bool hasProduct = line.product != nullptr;
        const QString lineTaxCode = hasProduct ? line.product->taxCode : QString();
        for (auto it = line.toppingItems.begin(); it != line.toppingItems.end();) {
            if (!hasProduct || it->taxCode != lineTaxCode) {
                movedOut.append(std::move(*it));
                it = line.toppingItems.erase(it);
            } else {
                ++it;
            }
        }
    }
    working.items.append(std::move(movedOut));

    QHash<QString, double> remainders;
    for (const PromotionPtr &promotion : promotions) {
        if (promotion)
            remainders.insert(typeCode(*promotion), sharedAmount(*promotion));
    }

    QList<QString> lineKeys;
    lineKeys.reserve(working.items.size());
    for (const OrderItem &line : std::as_const(working.items))
        lineKeys.append(trailingZero(line.taxValue));

    const double shareBase = working.totalAmount - working.totalServiceCharge;
    const double divisor = shareBase == 0 ? 1.0 : shareBase;
    const double discountBase = working.billTotalPrice - working.itemDiscount;

    double cashReceivedSum = 0;
    double cashTipSum = 0;
    double creditTipSum = 0;
    double changeSum = 0;
    for (const auto &[key, amount] : std::as_const(working.taxList)) {
        Order part = working.copyWith(std::nullopt, QList<OrderItem>{});
        for (qsizetype i = 0; i < working.items.size(); ++i) {
            if (lineKeys.at(i) == key)
                part.items.append(working.items.at(i));
        }
        part.promotions = ownCopies(working.promotions);

        MainItemSums sums;
        for (const OrderItem &line : std::as_const(part.items)) {
            const MainItemSums lineSums = line.sumForMainItem(decimalPlaces);
            sums.billDiscount += lineSums.billDiscount;
            sums.itemDiscount += lineSums.itemDiscount;
            sums.tax += lineSums.tax;
            sums.subtotal += lineSums.subtotal;
        }

        part.totalServiceCharge = 0;
        part.totalServiceChargeExcludeVat = 0;
        part.serviceChargeVat = 0;
        const PromotionPtr service = part.serviceChargePromotion();
        const double rate = service ? service->value : 0.0;
        for (OrderItem &line : part.items) {
            const ServiceChargeAmounts charge = line.calcServiceCharge(rate, decimalPlaces);
            part.totalServiceCharge += charge.charge;
            part.totalServiceChargeExcludeVat += charge.chargeExcludeVat;
            part.serviceChargeVat += charge.tax;
        }
        if (service) {
            service->applyValueInclude = part.totalServiceCharge;
            service->applyValueExclude = part.totalServiceChargeExcludeVat;
        }

        part.billDiscount = sums.billDiscount;
        part.itemDiscount = sums.itemDiscount;
        part.totalTaxInclude = sums.tax;
        part.taxInclude = sums.tax;
        part.subTotalAmount =
            sums.subtotal - sums.billDiscount - sums.itemDiscount + part.totalServiceCharge;
        part.totalAmount = sums.tax + part.subTotalAmount;
        part.billTotalPrice = sums.subtotal;
        part.taxList = {{key, amount}};

        // Payments are shared by the part's total without service charge, bill discounts by its
        // subtotal after item discounts. When the order has nothing left after item discounts,
        // no part has a share of its bill discount.
        const double ratio = (part.totalAmount - part.totalServiceCharge) / divisor;
        const double discountRatio =
            discountBase == 0 ? 0.0 : (sums.subtotal - sums.itemDiscount) / discountBase;
        part.cashReceived = round(working.cashReceived * ratio);
        part.cashTip = round(working.cashTip * ratio);
        part.creditTip = round(working.creditTip * ratio);
        part.change = round(working.change * ratio);
        for (const PromotionPtr &promotion : std::as_const(part.promotions)) {
            if (!promotion)
                continue;
            const double factor = promotion->isType(PaymentType::Discount) ? discountRatio : ratio;
            const double share = round(sharedAmount(*promotion) * factor);
            setShare(*promotion, share);
            remainders[typeCode(*promotion)] -= share;
        }

        cashReceivedSum += part.cashReceived;
        cashTipSum += part.cashTip;
        creditTipSum += part.creditTip;
        changeSum += part.change;
        result.append(std::move(part));
    }

    Order &last = result.last();
    last.cashReceived += working.cashReceived - cashReceivedSum;
    last.cashTip += working.cashTip - cashTipSum;
    last.creditTip += working.creditTip - creditTipSum;
    last.change += working.change - changeSum;
    for (const PromotionPtr &promotion : std::as_const(last.promotions)) {
        if (!promotion)
            continue;
        const double share = promotion->applyValueInclude + remainders.value(typeCode(*promotion));
        setShare(*promotion, share);
    }
    return result;
}

} // namespace brevane

// The order's money engine: recomputes, in place, every amount of an order from its lines, its
// promotions, the cash received and the tips. Each working total is rounded exactly where the
// order's amounts are defined to be rounded (most running sums after each addition, a few only
// at the end, some never); the order of the steps matters, as each reads what the earlier ones
// stored on the lines and promotions.

#include "app/core/number_format.h"
#include "app/domain/money/line_tree.h"
#include "app/domain/money/separate_tax.h"
#include "app/domain/order/order.h"

#include <QVarLengthArray>

#include <algorithm>
#include <utility>

namespace brevane {

namespace {

// One tax row of a bill discount or service charge for a line: the amount with tax and without,
// filed as tax-included or tax-added by the line's product.
PromotionTax promotionTaxFor(const OrderItem &line, double included, double excluded)
{
    PromotionTax tax;
    tax.taxCode = line.taxCode;
    tax.taxValue = line.taxValue;
    if (line.product && line.product->isPriceAfterTax()) {
        tax.amountTaxIncludedSeparate = included;
        tax.amountTaxIncludedCalcSeparate = excluded;
    } else {
        tax.amountTaxExcludedSeparate = included;
        tax.amountTaxExcludedCalcSeparate = excluded;
    }
    return tax;
}

// Files separate-tax amounts in the order's tax list as Order::pushTaxList does, writing each
// rate's text only once per run.
class TaxListWriter
{
public:
    TaxListWriter(QList<QPair<QString, double>> &list, int places) : m_list(list), m_places(places)
    {
    }

    void push(double rate, double amount)
    {
        qsizetype index = -1;
        for (const auto &[knownRate, knownIndex] : m_known) {
            if (knownRate == rate) {
                index = knownIndex;
                break;
            }
        }
        if (index < 0) {
            const QString key = trailingZero(rate);
            for (qsizetype i = 0; i < m_list.size(); ++i) {
                if (m_list.at(i).first == key) {
                    index = i;
                    break;
                }
            }
            if (index < 0) {
                m_list.append({key, amount});
                m_known.append({rate, m_list.size() - 1});
                return;
            }
            m_known.append({rate, index});
        }
        double &sum = m_list[index].second;
        sum = toPrecision(sum + amount, m_places);
    }

private:
    QList<QPair<QString, double>> &m_list;
    int m_places;
    QVarLengthArray<QPair<double, qsizetype>, 8> m_known;
};

void clearServiceCharge(OrderItem &line)
{
    line.totalServiceCharge = 0;
    line.totalServiceChargeExcludeVat = 0;
    line.serviceChargeVat = 0;
}

} // namespace

void Order::calculatePercent()
{
    // With nothing left to pay for (every line free or fully discounted) no line has a share.
    for (OrderItem &line : items) {
        line.percentOnBill = subTotalWithDiscount == 0
                                 ? 0.0
                                 : (line.totalPrice - line.totalDiscountIncludeVATForItemDics) /
                                       subTotalWithDiscount;
    }
}

void Order::pushTaxList(const QString &key, double amount, int decimalPlaces)
{
    for (auto &entry : taxList) {
        if (entry.first == key) {
            entry.second = toPrecision(entry.second + amount, decimalPlaces);
            return;
        }
    }
    taxList.append({key, amount});
}

void Order::estimatePro(int decimalPlaces)
{
    const int places = decimalPlaces;
    const auto round = [places](double x) { return toPrecision(x, places); };

    taxList = {};
    items.removeIf([](const OrderItem &line) { return line.quantity == 0; });

    // Line totals and item discounts.
    double subtotal = 0;
    double subtotalExcludeTax = 0;
    double itemDiscountTotal = 0;
    double itemDiscountTotalExcludeTax = 0;
    for (OrderItem &line : items) {
        subtotal = round(subtotal + line.getTotalUnitPriceWithTopping(places));
        // The total without tax always goes to the server with two decimals.
        subtotalExcludeTax =
            toPrecision(subtotalExcludeTax + line.totalUnitPriceWithToppingExcludeVAT(places), 2);
        itemDiscountTotal += line.calcPromotionItem(places);
        itemDiscountTotalExcludeTax += line.calcPromotionItemExcludeTax(places);
    }

    const double netSubtotal = subtotal - itemDiscountTotal;
    subTotalWithDiscount = netSubtotal;
    calculatePercent();

    // Bill discounts, taken on the subtotal after item discounts.
    double billDiscountTotal = 0;
    double billDiscountTotalExcludeTax = 0;
    Promotion *lastDiscount = nullptr;
    for (const PromotionPtr &promotion : std::as_const(promotions)) {
        if (!promotion || !promotion->isType(PaymentType::Discount))
            continue;
        const double applied = promotion->getApplyValueItem(netSubtotal, places);
        billDiscountTotal += applied;
        promotion->applyValueInclude = applied;
        const double excluded = round(promotion->caculateApplyValueExcludeTax(items));
        promotion->applyValueExclude = excluded;
        billDiscountTotalExcludeTax += excluded;
        promotion->promotionTaxs = {};
        lastDiscount = promotion.get();
    }

    // Vouchers, taken on the subtotal before item discounts.
    double voucherTotal = 0;
    for (const PromotionPtr &promotion : std::as_const(promotions)) {
        if (!promotion || !promotion->isType(PaymentType::Voucher))
            continue;
        const double applied = promotion->getApplyValueItem(subtotal, places);
        voucherTotal += applied;
        promotion->applyValueExclude = applied;
        promotion->applyValueInclude = applied;
    }

    totalServiceCharge = 0;
    totalServiceChargeExcludeVat = 0;
    serviceChargeVat = 0;
    const PromotionPtr service = serviceChargePromotion();
    if (service)
        service->promotionTaxs = {};

    // Line by line: the share of the bill discount, the service charge, then the separate
    // (added) tax. Each reads only its own line's amounts, so one pass keeps a large order's
    // lines in cache; the order-level sums and tax rows are still built in line order.
    TaxListWriter taxes(taxList, places);
    double shareSum = 0;
    double separateTaxTotal = 0;
    const qsizetype lastIndex = items.size() - 1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        OrderItem &line = items[i];

        // The rounding remainder of the shares goes to the last line visited, so that they add
        // up to the discount.
        const BillDiscountShare share = line.calcPromotion(netSubtotal, billDiscountTotal, places);
        shareSum += share.included;
        double excluded = share.excluded;
        if (i == lastIndex) {
            OrderItem &last = *share.lastVisited;
            excluded -= last.totalDiscountExcludeVat;
            last.totalDiscount += billDiscountTotal - shareSum;
            last.updateTotalDiscountExcludeVATFromInclude(places);
            excluded += last.totalDiscountExcludeVat;
        }
        if (lastDiscount)
            lastDiscount->pushPromotionTaxs(promotionTaxFor(line, share.included, excluded));

        if (service) {
            const ServiceChargeAmounts charge = line.calcServiceCharge(service->value, places);
            totalServiceCharge += charge.charge;
            totalServiceChargeExcludeVat += charge.chargeExcludeVat;
            serviceChargeVat += charge.tax;
            service->pushPromotionTaxs(
                promotionTaxFor(line, charge.charge, charge.chargeExcludeVat));
        } else {
            clearServiceCharge(line);
            money::forEachToppingLine(line, clearServiceCharge);
        }

        // The tax on the service charge is filed under the line's rate.
        double lineTax = 0;
        money::visitSeparateTax(line, places, [&](double rate, double amount) {
            lineTax += amount;
            taxes.push(rate, amount);
        });
        separateTaxTotal += lineTax;
    }
    if (service) {
        service->applyValueInclude = totalServiceCharge;
        service->applyValueExclude = totalServiceChargeExcludeVat;
    }

    const double billTotal = round(subtotal - billDiscountTotal - itemDiscountTotal +
                                   separateTaxTotal + totalServiceCharge);
    totalAmount = billTotal;
    double remaining = billTotal - voucherTotal > 0 ? billTotal - voucherTotal : 0.0;
    const double remainingBeforePayments = remaining;

    // Payments: cash first, then the fixed card, e-money and unpaid amounts, then those that pay
    // what is left.
    double cashTotal = 0;
    double cardTotal = 0;
    double emoneyTotal = 0;
    double unpaidTotal = 0;
    if (!promotions.isEmpty()) {
        for (const PromotionPtr &promotion : std::as_const(promotions)) {
            if (!promotion || !promotion->isType(PaymentType::Cash))
                continue;
            const double amount = promotion->value * static_cast<double>(promotion->quantity);
            promotion->applyValueInclude = amount;
            cashTotal = round(cashTotal + amount);
        }
        const double cash = cashTotal > 0 ? cashTotal : cashReceived;

        QList<Promotion *> payers;
        for (const PromotionPtr &promotion : std::as_const(promotions)) {
            if (promotion &&
                (promotion->isType(PaymentType::Credit) || promotion->isType(PaymentType::EMoney) ||
                 promotion->isType(PaymentType::Unpaid)))
                payers.append(promotion.get());
        }
        std::stable_sort(payers.begin(), payers.end(), [](const Promotion *a, const Promotion *b) {
            return a->customizeValue > b->customizeValue;
        });

        for (Promotion *payer : payers) {
            const double tips = cashTip + creditTip;
            double amount = 0;
            if (payer->customizeValue > 0) {
                amount = payer->customizeValue;
            } else if (cash > 0 && cash < remaining + tips) {
                amount = round(remaining) + tips - cash;
            } else {
                const double rest = remaining + tips - cash;
                // Nothing left to pay: the amount stays as computed before.
                amount = rest > 0 ? round(rest) : payer->applyValueInclude;
            }
            payer->applyValueInclude = amount;
            remaining -= amount;
            if (payer->isType(PaymentType::Credit)) {
                cardTotal += amount;
                payer->value = round(payer->customizeValue > 0 ? payer->customizeValue
                                                               : payer->applyValueInclude);
            } else if (payer->isType(PaymentType::EMoney)) {
                emoneyTotal += amount;
            }
        }
        for (const Promotion *payer : std::as_const(payers)) {
            if (payer->isType(PaymentType::Unpaid))
                unpaidTotal += payer->applyValueInclude;
        }
    }

    if (cashTotal > 0)
        cashReceived = cashTotal;
    credit = round(cardTotal);
    emoney = round(emoneyTotal);
    coupon = round(voucherTotal);
    accountReceivable = round(unpaidTotal);

    const double balance = round(totalAmount + (cashTip + creditTip) - cashReceived - voucherTotal -
                                 credit - emoney - accountReceivable);
    double overpayment = 0;
    if (balance >= 0) {
        due = balance;
    } else {
        due = 0;
        overpayment = -balance;
    }

    const double stillToPay = remaining + cashTip + creditTip;
    if (stillToPay > 0)
        cashAmount = cashReceived > stillToPay ? remaining + cashTip : cashReceived;
    else
        cashAmount = 0;

    change = round(overpayment);
    const double keyed = cardTotal + emoneyTotal;
    if (cashReceived == 0) {
        change = 0;
    } else if (keyed > remainingBeforePayments + cashTip + creditTip || credit == billTotal ||
               keyed == billTotal) {
        // Cards and e-money pay the whole bill: all the cash goes back.
        change = cashReceived;
    }

    // Cards and e-money that pay more than the bill leave the rest as a tip.
    if (keyed > billTotal + cashTip)
        cashTip = keyed - billTotal;

    billTotalPrice = subtotal;
    billTotalPriceExcludeTax = subtotalExcludeTax;
    subTotalAmount = subtotal - itemDiscountTotal;
    itemDiscount = round(itemDiscountTotal);
    itemDiscountExcludeVAT = itemDiscountTotalExcludeTax;
    billDiscount = round(billDiscountTotal);
    billDiscountExcludeVAT = round(billDiscountTotalExcludeTax);
    totalTaxInclude = round(separateTaxTotal);
    taxInclude = totalTaxInclude;
    totalTaxExclude = 0;
    taxExclude = 0;
}

} // namespace brevane

// The amounts of one order line and its tree of option items and topping lines: price with
// toppings, item discount and its spread, bill-discount share, service charge and separate tax.
// The money engine calls these line by line in a fixed order (item discount, bill-discount share,
// service charge, separate tax), each step reading what the previous one stored on the lines.

#include "app/core/number_format.h"
#include "app/domain/domain_log.h"
#include "app/domain/money/line_tree.h"
#include "app/domain/money/separate_tax.h"
#include "app/domain/order/line_totals.h"
#include "app/domain/order/order_item.h"

#include <algorithm>

namespace brevane {

namespace {

using money::forEachToppingLine;

double nonZero(double divisor)
{
    return divisor == 0 ? 1.0 : divisor;
}

double separateTaxOf(const OrderItem &line, double amount)
{
    return line.product ? line.product->valueIncludeTax(amount) : 0.0;
}

// Calls visit(item) for each option item of the line's option groups, then the items of that
// item's own groups.
template <class Visit> void forEachChosenOption(const OrderItem &line, Visit &&visit)
{
    for (const ProductOption &group : line.toppings) {
        for (const ProductOptionItem &item : group.items) {
            visit(item);
            for (const ProductOption &nestedGroup : item.toppings) {
                for (const ProductOptionItem &nested : nestedGroup.items)
                    visit(nested);
            }
        }
    }
}

// The tax held in the chosen quantity of an option item whose price includes it, at the item's
// own rate (as a product's); not rounded.
double heldTaxOf(const ProductOptionItem &item)
{
    if (item.taxType != QLatin1String("price_after_tax"))
        return 0.0;
    const double amount = item.price * static_cast<double>(item.actualQuanlity);
    return amount - amount / (1.0 + item.taxValue / 100.0);
}

// Adds the chosen option items (two levels) and the topping lines (two levels) to `total`,
// rounding after each addition.
double addToppingPrices(const OrderItem &line, double total, int places)
{
    for (const ProductOption &group : line.toppings) {
        for (const ProductOptionItem &item : group.items) {
            total =
                toPrecision(total + item.price * static_cast<double>(item.actualQuanlity), places);
            for (const ProductOption &nestedGroup : item.toppings) {
                for (const ProductOptionItem &nested : nestedGroup.items)
                    total = toPrecision(
                        total + nested.price * static_cast<double>(nested.actualQuanlity), places);
            }
        }
    }
    forEachToppingLine(line, [&](const OrderItem &topping) {
        total = toPrecision(total + topping.price * static_cast<double>(topping.quantity), places);
    });
    return total;
}

double optionItemPrice(const ProductOptionItem &item)
{
    return item.price * static_cast<double>(std::max(item.quantity, item.actualQuanlity));
}

} // namespace

double OrderItem::toppingsPrice() const
{
    double sum = 0;
    for (const ProductOption &group : toppings) {
        for (const ProductOptionItem &item : group.items) {
            sum += optionItemPrice(item);
            for (const ProductOption &nestedGroup : item.toppings) {
                for (const ProductOptionItem &nested : nestedGroup.items)
                    sum += optionItemPrice(nested);
            }
        }
    }
    forEachToppingLine(*this, [&sum](const OrderItem &topping) {
        sum += topping.price * static_cast<double>(topping.quantity);
    });
    return sum;
}

double OrderItem::totalPriceWithToppings() const
{
    return totalPrice + toppingsPrice();
}

double OrderItem::priceWithToppings() const
{
    return (totalPrice + toppingsPrice()) / static_cast<double>(quantity == 0 ? 1 : quantity);
}

QList<PromotionPtr> OrderItem::itemDiscountPromotion() const
{
    QList<PromotionPtr> out;
    for (const PromotionPtr &p : promotions) {
        if (p && p->isType(PaymentType::ItemDiscount))
            out.append(p);
    }
    return out;
}

double OrderItem::totalItemDiscountValue() const
{
    double sum = 0;
    for (const PromotionPtr &p : promotions) {
        if (p && p->isType(PaymentType::ItemDiscount))
            sum += p->applyValueInclude;
    }
    return sum;
}

double OrderItem::totalDiscountItemIncludeToppingItemDiscountIncludeVAT() const
{
    double sum = totalDiscountIncludeVATForItemDics;
    forEachToppingLine(*this, [&sum](const OrderItem &topping) {
        sum += topping.totalDiscountIncludeVATForItemDics;
    });
    return sum;
}

double OrderItem::totalDiscountIncludeToppingItemDiscountIncludeVAT() const
{
    double sum = totalDiscount;
    forEachToppingLine(*this, [&sum](const OrderItem &topping) { sum += topping.totalDiscount; });
    return sum;
}

double OrderItem::getTotalUnitPriceWithTopping(int decimalPlaces) const
{
    const double own = toPrecision(price * static_cast<double>(quantity), decimalPlaces);
    return addToppingPrices(*this, own, decimalPlaces);
}

double OrderItem::totalUnitPriceWithToppingExcludeVAT(int decimalPlaces) const
{
    double own = 0;
    if (product)
        own = (price > 0 ? price : product->price) * static_cast<double>(quantity);
    return addToppingPrices(*this, own, decimalPlaces);
}

double OrderItem::setTotalDiscountItemIncludeVAT(double discount, double unitPrice,
                                                 int decimalPlaces)
{
    totalDiscountIncludeVATForItemDics =
        toPrecision(price * discount / nonZero(unitPrice), decimalPlaces);
    return totalDiscountIncludeVATForItemDics;
}

double OrderItem::calcPromotionItem(int decimalPlaces)
{
    const double unit = priceWithToppings();
    double discount = 0;
    // The first promotion of a line is its item discount.
    if (!promotions.isEmpty() && promotions.constFirst()) {
        Promotion &promotion = *promotions.constFirst();
        discount = promotion.getApplyValueItem(unit, decimalPlaces, quantity);
        promotion.applyValueInclude = discount;
    }

    // Each line of the tree takes the part of the discount that its unit price is of the unit
    // price with toppings; option items take none.
    double spent = setTotalDiscountItemIncludeVAT(discount, unit, decimalPlaces);
    OrderItem *last = this;
    forEachToppingLine(*this, [&](OrderItem &topping) {
        spent += topping.setTotalDiscountItemIncludeVAT(discount, unit, decimalPlaces);
        last = &topping;
    });
    qCDebug(lcDomain) << "last _spent " << spent << ", total price " << unit;

    // The rounded parts may miss the discount either way (or not cover it when topping lines are
    // ordered in other quantities or option items carry a price): the last line visited takes the
    // difference, so the line amounts always add up to the discount.
    if (spent != discount) {
        last->totalDiscountIncludeVATForItemDics += discount - spent;
        qCDebug(lcDomain) << "last item += totalDiscountIncludeVAT " << (discount - spent);
    }
    return discount;
}

double OrderItem::setTotalDiscountItemExcludeVAT(int decimalPlaces)
{
    totalDiscountExcludeVATForItemDics = toPrecision(
        totalDiscountIncludeVATForItemDics * (totalPriceExcludeVat / nonZero(totalPrice)),
        decimalPlaces);
    return totalDiscountExcludeVATForItemDics;
}

double OrderItem::calcPromotionItemExcludeTax(int decimalPlaces)
{
    double result = setTotalDiscountItemExcludeVAT(decimalPlaces);
    forEachToppingLine(*this, [&](OrderItem &topping) {
        result += topping.setTotalDiscountItemExcludeVAT(decimalPlaces);
    });
    if (!promotions.isEmpty() && promotions.constFirst())
        promotions.constFirst()->applyValueExclude = result;
    return result;
}

double OrderItem::updateTotalDiscountExcludeVATFromInclude(int decimalPlaces)
{
    totalDiscountExcludeVat =
        toPrecision(totalPriceExcludeVat / nonZero(totalPrice) * totalDiscount, decimalPlaces);
    return totalDiscountExcludeVat;
}

std::pair<double, double>
OrderItem::setTotalDiscountIncludeVAT(double netSubtotal, double billDiscount, int decimalPlaces)
{
    totalDiscount =
        toPrecision((price * static_cast<double>(quantity) - totalDiscountIncludeVATForItemDics) /
                        nonZero(netSubtotal) * billDiscount,
                    decimalPlaces);
    updateTotalDiscountExcludeVATFromInclude(decimalPlaces);
    return {totalDiscount, totalDiscountExcludeVat};
}

BillDiscountShare OrderItem::calcPromotion(double netSubtotal, double billDiscount,
                                           int decimalPlaces)
{
    BillDiscountShare share;
    const auto [included, excluded] =
        setTotalDiscountIncludeVAT(netSubtotal, billDiscount, decimalPlaces);
    share.included = included;
    share.excluded = excluded;
    share.lastVisited = this;
    forEachToppingLine(*this, [&](OrderItem &topping) {
        const auto [toppingIncluded, toppingExcluded] =
            topping.setTotalDiscountIncludeVAT(netSubtotal, billDiscount, decimalPlaces);
        share.included += toppingIncluded;
        share.excluded += toppingExcluded;
        share.lastVisited = &topping;
    });
    return share;
}

ServiceChargeAmounts OrderItem::calcServiceCharge(double rate, int decimalPlaces)
{
    ServiceChargeAmounts out;

    // The line itself keeps its charge without tax unrounded; its topping lines round theirs.
    const double base =
        serviceFlag ? totalPrice - totalDiscount - totalDiscountIncludeVATForItemDics : 0.0;
    out.charge = toPrecision(base * rate / 100, decimalPlaces);
    totalServiceCharge = out.charge;
    const double baseExcluded = serviceFlag ? totalPriceExcludeVat - totalDiscountExcludeVat -
                                                  totalDiscountExcludeVATForItemDics
                                            : 0.0;
    totalServiceChargeExcludeVat = baseExcluded * rate / 100;
    out.chargeExcludeVat = toPrecision(baseExcluded * rate / 100, decimalPlaces);
    out.tax = toPrecision(separateTaxOf(*this, totalServiceChargeExcludeVat), decimalPlaces);
    serviceChargeVat = out.tax;

    forEachToppingLine(*this, [&](OrderItem &topping) {
        const double toppingBase = topping.serviceFlag
                                       ? topping.totalPrice - topping.totalDiscount -
                                             topping.totalDiscountIncludeVATForItemDics
                                       : 0.0;
        topping.totalServiceCharge = toPrecision(toppingBase * rate / 100, decimalPlaces);
        out.charge = toPrecision(out.charge + topping.totalServiceCharge, decimalPlaces);
        const double toppingExcluded =
            topping.serviceFlag ? topping.totalPriceExcludeVat - topping.totalDiscountExcludeVat -
                                      topping.totalDiscountExcludeVATForItemDics
                                : 0.0;
        topping.totalServiceChargeExcludeVat =
            toPrecision(toppingExcluded * rate / 100, decimalPlaces);
        out.chargeExcludeVat =
            toPrecision(out.chargeExcludeVat + topping.totalServiceChargeExcludeVat, decimalPlaces);
        topping.serviceChargeVat = toPrecision(
            separateTaxOf(topping, topping.totalServiceChargeExcludeVat), decimalPlaces);
        out.tax += topping.serviceChargeVat;
    });
    return out;
}

OrderItem &OrderItem::setTotalTaxExclude(int decimalPlaces)
{
    const double own =
        product ? toPrecision(product->valueExcludeTax(
                                  priceExcludeVat * static_cast<double>(quantity) -
                                  totalDiscountExcludeVATForItemDics - totalDiscountExcludeVat),
                              decimalPlaces)
                : 0.0;
    // The chosen option items' prices hold their tax as the line's does: the tax in them is the
    // line's too, each item's rounded as a topping line's is once the server holds the line.
    double options = 0;
    forEachChosenOption(*this, [&](const ProductOptionItem &item) {
        options += toPrecision(heldTaxOf(item), decimalPlaces);
    });
    totalTaxExclude = options == 0 ? own : toPrecision(own + options, decimalPlaces);
    return *this;
}

double money::applyLineTax(OrderItem &line, int decimalPlaces)
{
    const double own =
        line.product
            ? toPrecision(line.product->valueIncludeTax(
                              line.price * static_cast<double>(line.quantity) -
                              line.totalDiscountIncludeVATForItemDics - line.totalDiscount),
                          decimalPlaces)
            : 0.0;
    // The line's tax is what the guest pays on it: its chosen option items' tax with it, as the
    // bill's tax rows count it.
    double options = 0;
    forEachChosenOption(line, [&](const ProductOptionItem &item) {
        options += item.setTotalTax(decimalPlaces).amount;
    });
    line.totalTax = options == 0 ? own : toPrecision(own + options, decimalPlaces);
    line.setTotalTaxExclude(decimalPlaces);
    return own;
}

OrderItemTax OrderItem::setTotalTax(int decimalPlaces)
{
    return {trailingZero(taxValue), money::applyLineTax(*this, decimalPlaces)};
}

QList<OrderItemTax> OrderItem::getSeparateTax(int decimalPlaces)
{
    QList<OrderItemTax> out;
    // Rates repeat within a tree: write each rate's text once.
    double lastRate = 0;
    QString lastKey;
    money::visitSeparateTax(*this, decimalPlaces, [&](double rate, double amount) {
        if (lastKey.isEmpty() || rate != lastRate) {
            lastRate = rate;
            lastKey = trailingZero(rate);
        }
        out.append({lastKey, amount});
    });
    return out;
}

double OrderItem::totalTaxWithTopping(int decimalPlaces)
{
    double sum = 0;
    for (const OrderItemTax &tax : getSeparateTax(decimalPlaces))
        sum += tax.amount;
    return sum;
}

MainItemSums OrderItem::sumForMainItem(int decimalPlaces) const
{
    MainItemSums sums;
    const auto add = [&sums](const OrderItem &line) {
        sums.billDiscount += line.totalDiscount;
        sums.itemDiscount += line.totalDiscountIncludeVATForItemDics;
        sums.tax += line.totalTax;
    };
    add(*this);
    forEachToppingLine(*this, add);
    sums.subtotal = getTotalUnitPriceWithTopping(decimalPlaces);
    return sums;
}

void OrderItem::recaculate()
{
    // Each direct topping line is taken once per unit; its totals follow its new quantity like
    // those of every other quantity change.
    for (OrderItem &topping : toppingItems) {
        topping.quantity = quantity;
        setTotalsFromQuantity(topping);
    }
    // A line always carries its product; should one not, its own price without tax stands.
    if (product)
        priceExcludeVat = product->price;
    setTotalsFromQuantity(*this);
    isNegative = quantity < 0;
}

} // namespace brevane

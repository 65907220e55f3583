/*
 * Merges two sources of tax into one list by rate: the order's tax list and the tax held in its
 * lines and topping lines. It reads amounts already stored on the order, so those must be computed
 * first.
 */
#include "app/domain/money/bill_taxes.h"

#include "app/core/number_format.h"
#include "app/domain/money/line_tree.h"

namespace brevane::money {

QList<QPair<QString, double>> billTaxes(const Order &order, int decimalPlaces)
{
    QList<QPair<QString, double>> taxes = order.taxList;
    const auto addHeld = [&taxes, decimalPlaces](const OrderItem &line) {
        if (line.totalTaxExclude == 0)
            return;
        const QString rate = trailingZero(line.taxValue);
        // Rates match by text: 5.00 listed at a rate plus 1.50 held at it gives 6.50.
        for (auto &[known, amount] : taxes) {
            if (known == rate) {
                amount = toPrecision(amount + line.totalTaxExclude, decimalPlaces);
                return;
            }
        }
        taxes.append({rate, toPrecision(line.totalTaxExclude, decimalPlaces)});
    };
    for (const OrderItem &line : order.items) {
        addHeld(line);
        forEachToppingLine(line, addHeld);
    }
    return taxes;
}

double billTaxTotal(const Order &order, int decimalPlaces)
{
    double total = 0;
    for (const auto &[rate, amount] : billTaxes(order, decimalPlaces))
        total = toPrecision(total + amount, decimalPlaces);
    return total;
}

} // namespace brevane::money

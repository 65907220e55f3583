#pragma once

// The separate (added) tax of a line tree, entry by entry, for the money engine's hot path and the
// line's own list of entries alike.

#include "app/domain/money/line_tree.h"
#include "app/domain/order/order_item.h"

#include <utility>

namespace brevane::money {

// Sets the line's `totalTax` (its own tax and its chosen option items' tax) and
// `totalTaxExclude`, and returns the line's own part, without its option items.
double applyLineTax(OrderItem &line, int decimalPlaces);

// Calls visit(rate, amount) for each separate-tax entry of the tree, in this order: the line's
// tax and the tax on its service charge, the same two for each topping line followed by its own
// topping lines, then each chosen option item followed by the items of its own option groups.
template <class Visit> void visitSeparateTax(OrderItem &line, int decimalPlaces, Visit &&visit)
{
    const auto addLine = [&](OrderItem &each) {
        visit(each.taxValue, applyLineTax(each, decimalPlaces));
        visit(each.taxValue, each.serviceChargeVat);
    };
    addLine(line);
    forEachToppingLine(line, addLine);
    for (const ProductOption &group : std::as_const(line.toppings)) {
        for (const ProductOptionItem &item : group.items) {
            visit(item.taxValue, item.setTotalTax(decimalPlaces).amount);
            for (const ProductOption &nestedGroup : item.toppings) {
                for (const ProductOptionItem &nested : nestedGroup.items)
                    visit(nested.taxValue, nested.setTotalTax(decimalPlaces).amount);
            }
        }
    }
}

} // namespace brevane::money

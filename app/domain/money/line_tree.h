#pragma once

#include "app/domain/order/order_item.h"

namespace brevane::money {

// Visits a line's topping lines and their own topping lines (two levels), depth-first: a topping
// line, then its own topping lines, then the next topping line.
//
// Empty lists are skipped before a mutable walk: taking a mutable iterator of an empty list makes
// it allocate, which would cost the engine an allocation per line on every run.
template <class Line, class Visit> void forEachToppingLine(Line &line, Visit &&visit)
{
    if (line.toppingItems.isEmpty())
        return;
    for (auto &topping : line.toppingItems) {
        visit(topping);
        if (topping.toppingItems.isEmpty())
            continue;
        for (auto &nested : topping.toppingItems)
            visit(nested);
    }
}

} // namespace brevane::money

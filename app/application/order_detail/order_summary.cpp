#include "app/application/order_detail/order_summary.h"

#include <algorithm>

namespace brevane::order_summary {

namespace {

// Topping lines are compared down to the third level of the line tree.
constexpr int kDeepestLevel = 3;

bool sameProduct(const OrderItem &a, const OrderItem &b)
{
    return a.productParentId == b.productParentId && a.menuCode == b.menuCode;
}

bool comparedThroughToppings(const OrderItem &a, const OrderItem &b)
{
    return a.toppingItems.size() >= 2 && b.toppingItems.size() >= 2;
}

// Adds `from`'s quantity to `into` and empties `from`; `into`'s totals follow its quantity.
void fold(OrderItem &into, OrderItem &from)
{
    into.quantity += from.quantity;
    from.quantity = 0;
    into.totalPrice = double(into.quantity) * into.price;
    into.totalPriceExcludeVat = double(into.quantity) * into.priceExcludeVat;
}

// Folds `from` into `into` through their topping lines: each pair of the same product is folded,
// a pair that again carries two or more topping lines each is compared one level deeper, and the
// two lines themselves are folded once a pair below them was when they are the same product.
// True when something was folded.
bool foldThroughToppings(OrderItem &into, OrderItem &from, int level)
{
    bool folded = false;
    for (OrderItem &mine : into.toppingItems) {
        for (OrderItem &theirs : from.toppingItems) {
            if (theirs.quantity == 0)
                continue;
            if (level < kDeepestLevel && comparedThroughToppings(mine, theirs)) {
                folded = foldThroughToppings(mine, theirs, level + 1) || folded;
            } else if (sameProduct(mine, theirs)) {
                fold(mine, theirs);
                folded = true;
            }
        }
    }
    if (folded && from.quantity != 0 && sameProduct(into, from))
        fold(into, from);
    return folded;
}

// Folds `from` into `into` the way the summary pairs two lines.
void foldPair(OrderItem &into, OrderItem &from)
{
    if (from.quantity == 0)
        return;
    if (comparedThroughToppings(into, from))
        foldThroughToppings(into, from, 2);
    else if (sameProduct(into, from))
        fold(into, from);
}

bool anyNegative(const QList<OrderItem> &lines, int level)
{
    for (const OrderItem &line : lines) {
        if (line.quantity < 0)
            return true;
        if (level < kDeepestLevel && line.toppingItems.size() >= 2 &&
            anyNegative(line.toppingItems, level + 1))
            return true;
    }
    return false;
}

} // namespace

QList<OrderItem> findItemsDuplicate(QList<OrderItem> lines)
{
    QList<OrderItem> groups;
    for (OrderItem &line : lines) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const OrderItem &g) {
            return g.combinedMenuCode == line.combinedMenuCode;
        });
        if (group == groups.end()) {
            groups.append(std::move(line));
            continue;
        }
        const qint64 before = line.quantity;
        if (comparedThroughToppings(*group, line)) {
            foldThroughToppings(*group, line, 2);
        } else if (sameProduct(*group, line)) {
            fold(*group, line);
        }
        // A line that matched nothing of the group is a line of its own: the summary never drops
        // what the guests ordered.
        if (line.quantity == before && before != 0)
            groups.append(std::move(line));
    }
    return groups;
}

Order summarise(const Order &order, bool keepUnmatched)
{
    Order summary = order.clone();
    QList<OrderItem> positive;
    QList<OrderItem> nonPositive;
    for (OrderItem &line : summary.items)
        (line.quantity > 0 ? positive : nonPositive).append(std::move(line));
    positive = findItemsDuplicate(std::move(positive));
    nonPositive = findItemsDuplicate(std::move(nonPositive));

    for (OrderItem &reduction : nonPositive) {
        for (OrderItem &line : positive)
            foldPair(line, reduction);
    }
    for (qsizetype i = 0; i < positive.size(); ++i) {
        for (qsizetype j = i + 1; j < positive.size(); ++j) {
            OrderItem &earlier = positive[i];
            OrderItem &later = positive[j];
            if (later.quantity != 0 && sameProduct(earlier, later) &&
                earlier.toppingItems.isEmpty() && later.toppingItems.isEmpty())
                fold(earlier, later);
        }
    }
    for (qsizetype i = positive.size() - 1; i >= 0; --i) {
        if (positive[i].quantity == 0)
            positive.removeAt(i);
    }
    if (keepUnmatched) {
        for (OrderItem &reduction : nonPositive) {
            if (reduction.quantity < 0)
                positive.append(std::move(reduction));
        }
    }
    summary.items = std::move(positive);
    return summary;
}

bool balanceQuantity(const Order &order)
{
    return !anyNegative(order.items, 1);
}

} // namespace brevane::order_summary

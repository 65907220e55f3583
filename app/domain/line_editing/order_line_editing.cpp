// The line-editing engine: raising, lowering and deleting the lines of an open order.
//
// A new line (made on this terminal, not yet sent) is changed in place. A line the store server
// already holds is never changed: every change to it becomes a further new line that points back
// to it (see order_item_corrections.cpp), and the lines made earlier for it are found again by
// their shared triple of product code, order turn and order line. The engine keeps each touched
// line's quantity and totals; callers recompute the order's totals afterwards.

#include "app/domain/order/line_totals.h"
#include "app/domain/order/order.h"

#include <algorithm>
#include <cstdlib>

namespace brevane {

namespace {

std::optional<QString> productCode(const OrderItem &line)
{
    if (!line.product)
        return std::nullopt;
    return line.product->code;
}

// Lines made from one sent line carry its product code, order turn and order line, and the
// sequence of the order that holds it (the lines of a joined order are numbered apart).
bool sameTriple(const OrderItem &a, const OrderItem &b)
{
    return productCode(a) == productCode(b) && a.orderTurn == b.orderTurn &&
           a.orderLine == b.orderLine && a.orderCode == b.orderCode;
}

// Whether `line` was made from the sent line numbered `turn`/`number` of the order `sequence`.
bool madeFrom(const OrderItem &line, qint64 sequence, qint64 turn, qint64 number)
{
    return line.fromOrderTurn == turn && line.fromOrderLine == number && line.orderCode == sequence;
}

// Reasons are told apart by their code alone; two absent reasons are the same.
std::optional<QString> reasonId(const std::optional<ReasonMessage> &reason)
{
    if (!reason)
        return std::nullopt;
    return reason->reasonCode;
}

// The pending lines of `sent`: new lines made from it earlier. A pending reduction is negative;
// a pending addition is positive and holds units. A carrier of topping changes (a new line of 0
// units holding only topping lines) is neither: raising or lowering the sent line leaves it
// alone instead of turning its extra toppings into toppings of the added units.
bool isPendingReduction(const OrderItem &line, const OrderItem &sent)
{
    return line.isNew && line.isNegative && sameTriple(line, sent);
}

bool isPendingAddition(const OrderItem &line, const OrderItem &sent)
{
    return line.isNew && !line.isNegative && line.quantity > 0 && sameTriple(line, sent);
}

template <class Match> qsizetype firstWhere(const QList<OrderItem> &items, Match &&match)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (match(items.at(i)))
            return i;
    }
    return -1;
}

template <class Match> qsizetype lastWhere(const QList<OrderItem> &items, Match &&match)
{
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (match(items.at(i)))
            return i;
    }
    return -1;
}

// A copy of the line to build a correcting line from. A line that cannot be read back from its
// own JSON form (one without a product has no name to send) gives nothing, and the edit is
// refused instead of sending a line the server could not take.
std::optional<OrderItem> copyOf(const OrderItem &line)
{
    try {
        return line.cloneItem();
    } catch (const DecodeError &) {
        return std::nullopt;
    }
}

bool hasStockFor(const OrderItem &line)
{
    if (!line.product)
        return false;
    const auto &remaining = line.product->remainingQuantity;
    return !remaining || *remaining > 0;
}

bool validIndex(const Order &order, qsizetype index)
{
    return index >= 0 && index < order.items.size();
}

std::optional<OrderItem> positiveLineFor(const Order &order, const OrderItem &sent, qint64 quantity)
{
    std::optional<OrderItem> copy = copyOf(sent);
    if (!copy)
        return std::nullopt;
    OrderItem line = copy->createPositiveItem(quantity, order.openDate, order.storeId, order.posId);
    if (!hasStockFor(line))
        return std::nullopt;
    return line;
}

std::optional<OrderItem> reductionFor(const Order &order, const OrderItem &sent, qint64 units,
                                      const std::optional<ReasonMessage> &reason)
{
    std::optional<OrderItem> copy = copyOf(sent);
    if (!copy)
        return std::nullopt;
    OrderItem line = copy->createNegativeItem(units, order.openDate, order.storeId, order.posId);
    if (reason)
        line.reasonMessage = reason;
    return line;
}

enum class ToppingEdit { Increase, Decrease, Delete };

// The topping-only forms: `itemClick` is a topping line of the line at `index` (first level, its
// parent being that line) or of one of its topping lines (second level).
bool editOnlyTopping(Order &order, qsizetype index, OrderItem *itemClick, OrderItem *itemParent,
                     ToppingEdit kind)
{
    if (!validIndex(order, index) || !itemClick)
        return false;
    OrderItem &holder = order.items[index];
    if (holder.isNew) {
        if (kind == ToppingEdit::Increase)
            Order::setQuantityAndTotal(*itemClick, std::nullopt, true);
        else if (kind == ToppingEdit::Decrease)
            Order::setQuantityAndTotal(*itemClick, std::nullopt, false);
        return true;
    }

    // The sent line and its topping lines stay as they are: the change goes to a pending carrier
    // line of the sent line. Take the values now, before lines are appended.
    const OrderItem sent = holder;
    const OrderItem topping = *itemClick;
    const std::optional<OrderItem> parent =
        itemParent ? std::optional<OrderItem>(*itemParent) : std::nullopt;
    const bool firstLevel = Order::isFound(itemParent, &sent);
    const qint64 freshQuantity = kind == ToppingEdit::Increase   ? 1
                                 : kind == ToppingEdit::Decrease ? -1
                                                                 : -topping.quantity;
    const bool stepUp = kind == ToppingEdit::Increase;

    const auto fresh = [](const OrderItem &line, qint64 quantity,
                          bool keepToppingLines) -> std::optional<OrderItem> {
        std::optional<OrderItem> copy = copyOf(line);
        if (!copy)
            return std::nullopt;
        Order::setQuantityAndTotal(*copy, quantity);
        if (!keepToppingLines)
            copy->toppingItems.clear();
        return copy;
    };
    const auto appendCarrier = [&](const OrderItem &toppingLine) {
        std::optional<OrderItem> copy = copyOf(sent);
        if (!copy)
            return;
        OrderItem carrier = copy->createPositiveItem(0, order.openDate, order.storeId, order.posId);
        if (hasStockFor(carrier))
            carrier.toppingItems = {toppingLine};
        order.items.append(carrier);
    };

    OrderItem *carrier = Order::checkIsFound(order.items, &sent);
    if (firstLevel) {
        if (!carrier) {
            if (std::optional<OrderItem> copy = fresh(topping, freshQuantity, false))
                appendCarrier(*copy);
            return true;
        }
        if (OrderItem *pending = Order::checkIsFound(carrier->toppingItems, &topping)) {
            Order::setQuantityAndTotal(*pending, std::nullopt, stepUp);
        } else if (std::optional<OrderItem> copy = fresh(topping, freshQuantity, false)) {
            carrier->toppingItems.append(*copy);
        }
        return true;
    }

    const auto parentCopy = [&]() -> std::optional<OrderItem> {
        std::optional<OrderItem> p = fresh(*parent, 0, false);
        std::optional<OrderItem> t = fresh(topping, freshQuantity, true);
        if (!p || !t)
            return std::nullopt;
        p->toppingItems = {*t};
        return p;
    };
    if (!carrier) {
        if (!parent)
            return true;
        if (std::optional<OrderItem> p = parentCopy())
            appendCarrier(*p);
        return true;
    }
    OrderItem *pendingParent =
        parent ? Order::checkIsFound(carrier->toppingItems, &*parent) : nullptr;
    if (!pendingParent) {
        if (!parent)
            return true;
        if (std::optional<OrderItem> p = parentCopy())
            carrier->toppingItems.append(*p);
        return true;
    }
    if (OrderItem *pending = Order::checkIsFound(pendingParent->toppingItems, &topping)) {
        Order::setQuantityAndTotal(*pending, std::nullopt, stepUp);
    } else if (std::optional<OrderItem> copy = fresh(topping, freshQuantity, false)) {
        pendingParent->toppingItems.append(*copy);
    }
    return true;
}

} // namespace

// --- Matching ---

bool Order::isFound(const OrderItem *a, const OrderItem *b)
{
    if (!a || !b)
        return false;
    return a->isNew == b->isNew && a->isNegative == b->isNegative && sameTriple(*a, *b);
}

OrderItem *Order::checkIsFound(QList<OrderItem> &lines, const OrderItem *line)
{
    if (!line)
        return nullptr;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines.at(i).isNew && sameTriple(lines.at(i), *line))
            return &lines[i];
    }
    return nullptr;
}

// --- Balance checks ---

bool Order::balanceQuantity(const OrderItem &line, qint64 quantityInput) const
{
    qint64 sum = 0;
    if (line.isNegative) {
        // The sent line with the positive lines made from it, and all of its reductions.
        for (const OrderItem &other : items) {
            const bool sourceOrAddition =
                !other.isNegative && other.orderLine == line.fromOrderLine &&
                other.orderTurn == line.fromOrderTurn && other.orderCode == line.orderCode;
            const bool reduction =
                other.isNegative &&
                madeFrom(other, line.orderCode, line.fromOrderTurn, line.fromOrderLine);
            if (sourceOrAddition || reduction)
                sum += other.quantity;
        }
    } else {
        sum = line.quantity;
        for (const OrderItem &other : items) {
            if (madeFrom(other, line.orderCode, line.orderTurn, line.orderLine))
                sum += other.quantity;
        }
    }
    return sum - quantityInput >= 0;
}

bool Order::balanceQuantityDuplicate(const OrderItem &itemClick, qint64 quantity) const
{
    const auto same = [&](const OrderItem &line) {
        return line.menuCode == itemClick.menuCode &&
               line.productParentId == itemClick.productParentId;
    };
    qint64 sum = 0;
    for (const OrderItem &line : items) {
        if (same(line))
            sum += line.quantity;
        for (const OrderItem &topping : line.toppingItems) {
            if (same(topping))
                sum += topping.quantity;
            for (const OrderItem &inner : topping.toppingItems) {
                if (same(inner))
                    sum += inner.quantity;
            }
        }
    }
    return sum >= quantity;
}

bool Order::balanceQuantityAfterDelete(const OrderItem &line) const
{
    qint64 reductions = 0;
    for (const OrderItem &other : items) {
        if (other.isNegative && madeFrom(other, line.orderCode, line.orderTurn, line.orderLine))
            reductions += other.quantity;
    }
    // Reductions are negative: a sent line may be deleted only while none of it exists.
    return std::abs(reductions - line.quantity) <= line.quantity;
}

bool Order::isMinusQuantity() const
{
    QList<QString> seen;
    for (const OrderItem &line : items) {
        const QString code = line.product ? line.product->code : QString();
        if (seen.contains(code))
            continue;
        seen.append(code);
        const QList<OrderItem> lines = getOrderItemsByProduct(code);
        if (lines.isEmpty())
            continue;
        qint64 sum = 0;
        for (const OrderItem &l : lines)
            sum += l.quantity;
        if (sum < 0)
            return true;
    }
    return false;
}

QList<OrderItem> Order::getOrderItemsByProduct(const QString &code) const
{
    QList<OrderItem> lines;
    for (const OrderItem &line : items) {
        if (line.product && line.product->code == code)
            lines.append(line);
    }
    return lines;
}

qint64 Order::totalQuantity() const
{
    qint64 sum = 0;
    for (const OrderItem &line : items)
        sum += line.quantity;
    return sum;
}

OrderItem &Order::setQuantityAndTotal(OrderItem &line, std::optional<qint64> defaultQuantity,
                                      std::optional<bool> increase)
{
    if (defaultQuantity) {
        line.quantity = *defaultQuantity;
        setTotalsFromQuantity(line);
    }
    if (increase) {
        const double sign = *increase ? 1.0 : -1.0;
        line.quantity += *increase ? 1 : -1;
        line.totalPrice += sign * line.price;
        line.totalPriceExcludeVat += sign * line.priceExcludeVat;
    }
    return line;
}

// --- Raising ---

bool Order::increaseOrderItem(qsizetype index, OrderItem *itemClick, OrderItem *itemParent,
                              qint64 quantityInput)
{
    if (!itemClick || (!items.isEmpty() && !validIndex(*this, index)))
        return false;
    if (!items.isEmpty()) {
        if (isFound(itemClick, itemParent)) {
            const bool done = increaseOrderItemAllTopping(index, quantityInput);
            cleaningItems();
            return done;
        }
        increaseOnlyTopping(index, itemClick, itemParent);
    }
    cleaningItems();
    return true;
}

bool Order::increaseOrderItemAllTopping(qsizetype index, qint64 quantityInput)
{
    if (!validIndex(*this, index))
        return false;
    OrderItem &line = items[index];
    if (line.isNew) {
        if (!line.isNegative)
            return line.increaseQuantityAllNestedOrderItem(line.quantity, quantityInput);
        if (line.quantity != -1)
            return line.increaseQuantity();
        items.removeAt(index);
        return true;
    }

    const OrderItem sent = line;
    const qsizetype addition =
        lastWhere(items, [&](const OrderItem &l) { return isPendingAddition(l, sent); });
    if (addition >= 0) {
        OrderItem &pending = items[addition];
        return pending.increaseQuantityAllNestedOrderItem(pending.quantity, quantityInput);
    }
    const qsizetype reduction =
        firstWhere(items, [&](const OrderItem &l) { return isPendingReduction(l, sent); });
    if (reduction >= 0) {
        OrderItem &pending = items[reduction];
        const qint64 reducedUnits = -pending.quantity;
        if (quantityInput < reducedUnits)
            return pending.increaseQuantityAllNestedOrderItem(pending.quantity, quantityInput);
        // Raising by at least the pending reduction withdraws it whole; units beyond it are
        // more of the sent line, never a reduction line holding a positive quantity.
        std::optional<OrderItem> rest;
        if (quantityInput > reducedUnits) {
            rest = positiveLineFor(*this, sent, quantityInput - reducedUnits);
            if (!rest)
                return false;
        }
        items.removeAt(reduction);
        if (rest)
            items.append(*rest);
        return true;
    }
    std::optional<OrderItem> more = positiveLineFor(*this, sent, quantityInput);
    if (!more)
        return false;
    items.append(*more);
    return true;
}

bool Order::increaseOnlyTopping(qsizetype index, OrderItem *itemClick, OrderItem *itemParent)
{
    return editOnlyTopping(*this, index, itemClick, itemParent, ToppingEdit::Increase);
}

// --- Lowering ---

bool Order::decreaseOrderItem(qsizetype index, OrderItem *itemClick, OrderItem *itemParent,
                              const std::optional<ReasonMessage> &reason, qint64 quantityInput)
{
    if (!itemClick || (!items.isEmpty() && !validIndex(*this, index)))
        return false;
    if (!balanceQuantityDuplicate(*itemClick, quantityInput)) {
        cleaningItems();
        return false;
    }
    if (!items.isEmpty()) {
        if (isFound(itemClick, itemParent)) {
            const bool done = decreaseOrderItemAllTopping(index, quantityInput, reason);
            cleaningItems();
            return done;
        }
        decreaseOnlyTopping(index, itemClick, itemParent);
    }
    cleaningItems();
    return true;
}

bool Order::decreaseOrderItemAllTopping(qsizetype index, qint64 quantityInput,
                                        const std::optional<ReasonMessage> &reason)
{
    if (!validIndex(*this, index))
        return false;
    OrderItem &line = items[index];
    if (line.isNew && line.isNegative) {
        if (!balanceQuantity(line, quantityInput))
            return false;
        line.decreaseQuantityAllNestedOrderItem(line.quantity, quantityInput);
        if (line.product)
            line.product->increaseRemainingQty(quantityInput);
        return true;
    }
    if (line.isNew) {
        // Only the units the line holds can leave it, and exactly those go back into stock.
        const qint64 removed = std::max<qint64>(0, std::min(quantityInput, line.quantity));
        if (line.product)
            line.product->increaseRemainingQty(removed);
        if (line.quantity - removed == 0)
            items.removeAt(index);
        else
            line.decreaseQuantityAllNestedOrderItem(line.quantity, removed);
        return true;
    }
    if (line.isNegative)
        return true;

    const OrderItem sent = line;
    const std::optional<QString> reasonCode = reasonId(reason);
    for (OrderItem &pending : items) {
        if (isPendingReduction(pending, sent) && reasonId(pending.reasonMessage) == reasonCode) {
            pending.decreaseQuantityAllNestedOrderItem(pending.quantity, quantityInput);
            return true;
        }
    }

    const qsizetype addition =
        firstWhere(items, [&](const OrderItem &l) { return isPendingAddition(l, sent); });
    if (addition >= 0) {
        // Lowering first takes back units added since the last send; units beyond those become
        // a reduction of the sent line, checked before anything changes.
        const qint64 taken = std::min(quantityInput, items.at(addition).quantity);
        std::optional<OrderItem> reduction;
        if (quantityInput > taken) {
            if (!balanceQuantity(sent, quantityInput))
                return false;
            reduction = reductionFor(*this, sent, quantityInput - taken, reason);
            if (!reduction)
                return false;
        }
        OrderItem &pending = items[addition];
        if (pending.quantity == taken)
            items.removeAt(addition);
        else
            pending.decreaseQuantityAllNestedOrderItem(pending.quantity, taken);
        if (reduction)
            items.append(*reduction);
        return true;
    }

    if (!balanceQuantity(sent, quantityInput))
        return false;
    std::optional<OrderItem> reduction = reductionFor(*this, sent, quantityInput, reason);
    if (!reduction)
        return false;
    items.append(*reduction);
    return true;
}

bool Order::decreaseOnlyTopping(qsizetype index, OrderItem *itemClick, OrderItem *itemParent)
{
    return editOnlyTopping(*this, index, itemClick, itemParent, ToppingEdit::Decrease);
}

// --- Deleting ---

bool Order::deleteOrderItem(qsizetype index, OrderItem *itemClick, OrderItem *itemParent,
                            const std::optional<ReasonMessage> &reason)
{
    if (!itemClick || (!items.isEmpty() && !validIndex(*this, index)))
        return false;
    if (!balanceQuantityDuplicate(*itemClick, itemClick->quantity)) {
        cleaningItems();
        return false;
    }
    if (!items.isEmpty()) {
        if (isFound(itemClick, itemParent)) {
            const bool done = deleteOrderItemAllTopping(index, reason);
            cleaningItems();
            return done;
        }
        deleteOnlyTopping(index, itemClick, itemParent);
    }
    cleaningItems();
    return true;
}

bool Order::deleteOrderItemAllTopping(qsizetype index, const std::optional<ReasonMessage> &reason)
{
    if (!validIndex(*this, index))
        return false;
    OrderItem &line = items[index];
    if (line.isNew) {
        if (!line.isNegative && !balanceQuantity(line))
            return false;
        // A reduction's negative quantity lowers the count again.
        if (line.product)
            line.product->increaseRemainingQty(line.quantity);
        items.removeAt(index);
        return true;
    }

    const OrderItem sent = line;
    if (sent.isNegative) {
        // Withdrawing a reduction the server holds gives its units back as a positive line.
        const qsizetype addition =
            firstWhere(items, [&](const OrderItem &l) { return isPendingAddition(l, sent); });
        if (addition >= 0) {
            items[addition].increaseQuantity();
            return true;
        }
        std::optional<OrderItem> copy = copyOf(sent);
        if (!copy)
            return false;
        items.append(copy->createPositiveItem(std::abs(sent.quantity), openDate, storeId, posId));
        return true;
    }

    std::optional<OrderItem> copy = copyOf(sent);
    if (!copy)
        return false;
    OrderItem removal = copy->createNegativeDeleteItem(openDate, storeId, posId);
    if (!balanceQuantityAfterDelete(sent))
        return false;
    if (reason)
        removal.reasonMessage = reason;
    items.append(removal);
    return true;
}

bool Order::deleteOnlyTopping(qsizetype index, OrderItem *itemClick, OrderItem *itemParent)
{
    return editOnlyTopping(*this, index, itemClick, itemParent, ToppingEdit::Delete);
}

// --- Cleaning ---

void Order::cleaningItems()
{
    const auto isEmptyLeaf = [](const OrderItem &line) {
        return line.toppingItems.isEmpty() && line.quantity == 0;
    };
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        // Sent lines and their topping lines stay whatever their quantity.
        if (!items.at(i).isNew)
            continue;
        OrderItem &line = items[i];
        for (qsizetype j = line.toppingItems.size() - 1; j >= 0; --j) {
            OrderItem &topping = line.toppingItems[j];
            for (qsizetype k = topping.toppingItems.size() - 1; k >= 0; --k) {
                if (isEmptyLeaf(topping.toppingItems.at(k)))
                    topping.toppingItems.removeAt(k);
            }
            if (isEmptyLeaf(topping))
                line.toppingItems.removeAt(j);
        }
        if (isEmptyLeaf(line))
            items.removeAt(i);
    }
}

} // namespace brevane

// Quantity changes of one order line together with its nested quantities.
//
// A line's topping lines and option items hold totals for the whole line, so every change of the
// line's quantity rescales them through their per-unit quantity, always divided by the quantity
// the line had before the change. None of these operations recomputes the order's totals:
// callers run the money engine (or their own sum) afterwards.

#include "app/domain/line_editing/per_unit.h"
#include "app/domain/order/line_totals.h"
#include "app/domain/order/order_item.h"

namespace brevane {

namespace {

const QString kPrint = QStringLiteral("Print");
const QString kHold = QStringLiteral("Hold");

void addToTotals(OrderItem &line, qint64 units)
{
    const double q = static_cast<double>(units);
    line.totalPrice += line.price * q;
    line.totalPriceExcludeVat += line.priceExcludeVat * q;
}

// A raise needs a product, and when the product counts its stock, some stock left.
bool stockAllowsRaise(const OrderItem &line)
{
    if (!line.product)
        return false;
    const auto &remaining = line.product->remainingQuantity;
    return !remaining || *remaining > 0;
}

// Adds delta × per-unit to each option item of `groups` and of the items' own groups.
void shiftOptionItems(QList<ProductOption> &groups, qint64 oldQuantity, qint64 delta)
{
    for (ProductOption &group : groups) {
        for (ProductOptionItem &item : group.items) {
            item.quantity += delta * perUnit(item.quantity, oldQuantity);
            for (ProductOption &nested : item.toppings) {
                for (ProductOptionItem &inner : nested.items)
                    inner.quantity += delta * perUnit(inner.quantity, oldQuantity);
            }
        }
    }
}

// Scales the option items of `groups` (and of their nested groups) to `newQuantity` units of a
// holder that had `oldQuantity`.
void scaleOptionItems(QList<ProductOption> &groups, qint64 oldQuantity, qint64 newQuantity)
{
    for (ProductOption &group : groups) {
        for (ProductOptionItem &item : group.items) {
            const qint64 itemOld = item.quantity;
            const qint64 itemPerUnit = perUnit(itemOld, oldQuantity);
            item.quantity = itemPerUnit * newQuantity;
            for (ProductOption &nested : item.toppings) {
                for (ProductOptionItem &inner : nested.items)
                    inner.quantity = perUnit(inner.quantity, itemOld) * itemPerUnit * newQuantity;
            }
        }
    }
}

// Reduction mode of setDefaulAllNestedOrderItem for one list of lines; `depth` 0 is the list the
// caller gave, whose option items are rescaled too.
void reduceNested(QList<OrderItem> &lines, qint64 units, std::optional<qint64> oldParentQuantity,
                  int depth)
{
    const auto unitOf = [&](qint64 x) {
        return oldParentQuantity ? perUnit(x, *oldParentQuantity) : qint64(1);
    };
    for (OrderItem &line : lines) {
        line.quantity = -unitOf(line.quantity) * units;
        setTotalsFromQuantity(line);
        line.isNew = true;
        if (depth < 2)
            reduceNested(line.toppingItems, units, oldParentQuantity, depth + 1);
        if (depth == 0) {
            for (ProductOption &group : line.toppings) {
                for (ProductOptionItem &item : group.items) {
                    item.quantity = -unitOf(item.quantity) * units;
                    for (ProductOption &nested : item.toppings) {
                        for (ProductOptionItem &inner : nested.items)
                            inner.quantity = -unitOf(inner.quantity) * units;
                    }
                }
            }
        }
    }
}

void negateNested(QList<OrderItem> &lines)
{
    for (OrderItem &line : lines) {
        line.quantity = -line.quantity;
        setTotalsFromQuantity(line);
        line.isNew = true;
        negateNested(line.toppingItems);
    }
}

} // namespace

bool OrderItem::increaseQuantity()
{
    if (!stockAllowsRaise(*this))
        return false;
    const qint64 old = quantity;
    quantity += 1;
    setTotalsFromQuantity(*this);
    for (OrderItem &topping : toppingItems) {
        topping.quantity += perUnit(topping.quantity, old);
        setTotalsFromQuantity(topping);
        for (OrderItem &inner : topping.toppingItems) {
            inner.quantity += perUnit(inner.quantity, old);
            setTotalsFromQuantity(inner);
        }
    }
    return true;
}

void OrderItem::decreaseQuantity()
{
    const qint64 old = quantity;
    quantity -= 1;
    totalPrice -= price;
    totalPriceExcludeVat -= priceExcludeVat;
    // Each topping line loses its per-unit quantity and its totals follow its new quantity, so
    // the service charge taken from topping totals stays right.
    for (OrderItem &topping : toppingItems) {
        topping.quantity -= perUnit(topping.quantity, old);
        setTotalsFromQuantity(topping);
        for (OrderItem &inner : topping.toppingItems) {
            inner.quantity -= perUnit(inner.quantity, old);
            setTotalsFromQuantity(inner);
        }
    }
    shiftOptionItems(toppings, old, -1);
}

bool OrderItem::increaseQuantityAllNestedOrderItem(qint64 oldQuantity, qint64 quantityInput)
{
    if (!stockAllowsRaise(*this))
        return false;
    quantity += quantityInput;
    addToTotals(*this, quantityInput);
    for (OrderItem &topping : toppingItems) {
        const qint64 step = quantityInput * perUnit(topping.quantity, oldQuantity);
        topping.quantity += step;
        addToTotals(topping, step);
        for (OrderItem &inner : topping.toppingItems) {
            const qint64 innerStep = quantityInput * perUnit(inner.quantity, oldQuantity);
            inner.quantity += innerStep;
            addToTotals(inner, innerStep);
        }
    }
    shiftOptionItems(toppings, oldQuantity, quantityInput);
    return true;
}

void OrderItem::decreaseQuantityAllNestedOrderItem(qint64 oldQuantity, qint64 quantityInput)
{
    quantity -= quantityInput * perUnit(quantity, oldQuantity);
    setTotalsFromQuantity(*this);
    for (OrderItem &topping : toppingItems) {
        topping.quantity -= quantityInput * perUnit(topping.quantity, oldQuantity);
        setTotalsFromQuantity(topping);
        for (OrderItem &inner : topping.toppingItems) {
            inner.quantity -= quantityInput * perUnit(inner.quantity, oldQuantity);
            setTotalsFromQuantity(inner);
        }
    }
    shiftOptionItems(toppings, oldQuantity, -quantityInput);
}

bool OrderItem::setQuantity(qint64 newQuantity)
{
    // Fewer units take nothing from the stock.
    if (newQuantity > quantity && !stockAllowsRaise(*this))
        return false;
    const qint64 old = quantity;
    quantity = newQuantity;
    setTotalsFromQuantity(*this);
    for (OrderItem &topping : toppingItems) {
        const qint64 toppingOld = topping.quantity;
        const qint64 toppingPerUnit = perUnit(toppingOld, old);
        topping.quantity = toppingPerUnit * newQuantity;
        // Topping totals follow the new quantity like the line's own.
        setTotalsFromQuantity(topping);
        for (OrderItem &inner : topping.toppingItems) {
            inner.quantity = perUnit(inner.quantity, toppingOld) * toppingPerUnit * newQuantity;
            setTotalsFromQuantity(inner);
        }
        // The topping line's option items scale with it: per unit of the topping line, times its
        // per-unit quantity on this line, times the new quantity.
        for (ProductOption &group : topping.toppings) {
            for (ProductOptionItem &item : group.items)
                item.quantity = perUnit(item.quantity, toppingOld) * toppingPerUnit * newQuantity;
        }
    }
    scaleOptionItems(toppings, old, newQuantity);
    return true;
}

void OrderItem::setDefaulAllNestedOrderItem(QList<OrderItem> &lines, qint64 units,
                                            bool isDeleteOrderItem,
                                            std::optional<qint64> oldParentQuantityX)
{
    if (isDeleteOrderItem)
        negateNested(lines);
    else
        reduceNested(lines, units, oldParentQuantityX, 0);
}

void OrderItem::setQuantityAllNested(bool increase)
{
    // Both directions move the totals by the line's own unit prices, so a line whose price was
    // changed at the order screen keeps totals that match its quantity.
    if (increase) {
        quantity += 1;
        totalPrice += price;
        totalPriceExcludeVat += priceExcludeVat;
    } else {
        quantity -= 1;
        totalPrice -= price;
        totalPriceExcludeVat -= priceExcludeVat;
    }
    for (ProductOption &group : toppings) {
        for (ProductOptionItem &item : group.items)
            setQuantityAllNestedProduct(item, increase, quantity);
    }
}

void OrderItem::setQuantityAllNestedProduct(ProductOptionItem &item, bool increase,
                                            qint64 newQuantity)
{
    double old = static_cast<double>(increase ? newQuantity - 1 : newQuantity + 1);
    if (old == 0)
        old = 1;
    item.actualQuanlity = static_cast<qint64>(static_cast<double>(newQuantity) *
                                              static_cast<double>(item.actualQuanlity) / old);
    if (!item.toppings.isEmpty()) {
        for (ProductOptionItem &inner : item.toppings.first().items)
            setQuantityAllNestedProduct(inner, increase, newQuantity);
    }
}

void OrderItem::setPrice(qint64 unitPrice)
{
    price = static_cast<double>(unitPrice);
    setTotalsFromQuantity(*this);
}

void OrderItem::togglePrint()
{
    if (isNew) {
        printoutTemp = printoutTemp == kPrint ? kHold : kPrint;
        return;
    }
    // A sent line that went to the kitchen cannot be held afterwards; a held one can be released
    // (sent to the kitchen with print kind "8") and held again until the order is sent.
    if (printout != kHold)
        return;
    if (printoutTemp == kHold) {
        printoutTemp = kPrint;
        printkb = QStringLiteral("8");
    } else {
        printoutTemp = kHold;
    }
}

} // namespace brevane

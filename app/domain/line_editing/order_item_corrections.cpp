// The correcting lines of a sent line.
//
// A line the store server holds is never edited. A change to it travels as a further new line of
// the same menu item that points back to it with `fromOrderTurn` and `fromOrderLine`: a positive
// line (more of it, or a withdrawn reduction given back), a negative line (fewer units, with the
// staff's reason) or a negative delete line (its whole quantity). Each factory rescales the
// receiver's topping lines in place, so it is always applied to a copy from cloneItem().

#include "app/core/clock.h"
#include "app/domain/line_editing/per_unit.h"
#include "app/domain/order/line_totals.h"
#include "app/domain/order/order_item.h"

#include <algorithm>

namespace brevane {

namespace {

// The option items of a reduction of `units` taken from a line of `sourceQuantity`: each chosen
// count becomes its per-unit share times -units, so the reduction takes their price back too.
QList<ProductOption> reducedOptions(QList<ProductOption> groups, qint64 sourceQuantity,
                                    qint64 units)
{
    for (ProductOption &group : groups) {
        for (ProductOptionItem &item : group.items) {
            item.quantity = -perUnit(item.quantity, sourceQuantity) * units;
            item.actualQuanlity = -perUnit(item.actualQuanlity, sourceQuantity) * units;
            for (ProductOption &nested : item.toppings) {
                for (ProductOptionItem &inner : nested.items) {
                    inner.quantity = -perUnit(inner.quantity, sourceQuantity) * units;
                    inner.actualQuanlity = -perUnit(inner.actualQuanlity, sourceQuantity) * units;
                }
            }
        }
    }
    return groups;
}

// The time of day a correcting line is made, as every line's order time is kept: hour and
// minute in four digits (the date would read as a time, 2026 as 20:26).
QString timeOfDay()
{
    return Clock::instance().now().toLocalTime().toString(QStringLiteral("HHmm"));
}

// The fields every correcting line takes from its source and its order; the rest keep the
// record's defaults (the server numbers the line within the order named by its sequence, and the
// caller sets a reduction's reason).
OrderItem correctionOf(const OrderItem &source, qint64 quantity, const QString &openDate,
                       const QString &storeId, const QString &posId)
{
    OrderItem line;
    line.menuCode = source.product ? source.product->code : QString();
    line.quantity = quantity;
    line.isNew = true;
    line.isNegative = quantity < 0;
    line.price = source.price;
    line.priceExcludeVat = source.priceExcludeVat;
    line.totalPrice = source.price * static_cast<double>(quantity);
    line.totalPriceExcludeVat = source.priceExcludeVat * static_cast<double>(quantity);
    line.product = source.product;
    line.orderTurn = source.orderTurn;
    line.orderLine = source.orderLine;
    line.fromOrderTurn = source.orderTurn;
    line.fromOrderLine = source.orderLine;
    // The order that holds the corrected line: a read of a main order also holds the lines of the
    // orders joined to it, numbered apart, and the server files the correction on the order named.
    line.orderCode = source.orderCode;
    line.storeId = storeId;
    line.posId = posId;
    line.primaryPosId = posId;
    line.date = openDate;
    line.orderTime = timeOfDay();
    line.selected = false;
    line.isHalf = source.isHalf;
    line.taxType = source.taxType;
    line.toppingType = source.toppingType;
    line.productParentId = source.productParentId;
    line.comments = source.comments;
    line.leftTopping = source.leftTopping;
    line.rightTopping = source.rightTopping;
    line.taxCode = source.taxCode;
    line.taxName = source.taxName;
    line.taxValue = source.taxValue;
    line.serviceFlag = source.serviceFlag;
    return line;
}

// The option item that stands for topping line `t` in a positive line.
ProductOptionItem optionItemOf(const OrderItem &t, qint64 missingIndex)
{
    ProductOptionItem item;
    item.code = t.menuCode;
    item.name = t.menuName;
    item.price = t.price;
    item.quantity = t.quantity;
    item.actualQuanlity = 0;
    item.index = t.toppingGroupId.value_or(missingIndex);
    item.toppingType = t.toppingType;
    item.orderBy = t.orderBy;
    item.taxType = t.taxType;
    item.taxCode = t.taxCode;
    item.taxName = t.taxName;
    item.hasLevel2 = t.hasLevel2;
    item.serviceFlag = t.serviceFlag;
    item.aboveShortName = t.aboveShortName.value_or(QString());
    item.belowShortName = t.belowShortName.value_or(QString());
    item.taxValue = 0;
    item.isSelected = true;
    return item;
}

// Files `item` under group number `groupNumber` (counted from 1), adding empty groups up to it.
// A topping line without a group number belongs to the first group; a number below 1 is taken as
// the first group too rather than addressing a group that cannot exist.
void fileUnderGroup(QList<ProductOption> &groups, std::optional<qint64> groupNumber,
                    ProductOptionItem item)
{
    const qint64 g = std::max<qint64>(1, groupNumber.value_or(1));
    while (groups.size() < g) {
        ProductOption group;
        group.index = groups.size() + 1;
        group.toppingType = ProductOptionType::show;
        group.orderBy = QString();
        groups.append(group);
    }
    groups[g - 1].items.append(std::move(item));
}

} // namespace

OrderItem OrderItem::cloneItem() const
{
    // Through the JSON form, exactly as the server would read the line back; only the copy is
    // marked new. The line itself is not touched.
    OrderItem copy = OrderItem::fromJson(toJson());
    copy.isNew = true;
    return copy;
}

OrderItem OrderItem::createPositiveItem(qint64 newQuantity, const QString &openDate,
                                        const QString &storeId, const QString &posId)
{
    const qint64 sourceQuantity = quantity;
    for (OrderItem &t : toppingItems) {
        t.quantity = perUnit(t.quantity, sourceQuantity) * newQuantity;
        setTotalsFromQuantity(t);
        t.isNew = true;
        for (OrderItem &u : t.toppingItems) {
            u.quantity = perUnit(u.quantity, sourceQuantity) * newQuantity;
            setTotalsFromQuantity(u);
            u.isNew = true;
        }
    }

    // A positive line carries its toppings as option selections, not as topping lines.
    QList<ProductOption> groups;
    for (const OrderItem &t : toppingItems) {
        QList<ProductOption> nested;
        for (const OrderItem &u : t.toppingItems)
            fileUnderGroup(nested, u.toppingGroupId, optionItemOf(u, 0));
        ProductOptionItem item = optionItemOf(t, -1);
        item.toppings = std::move(nested);
        fileUnderGroup(groups, t.toppingGroupId, std::move(item));
    }

    OrderItem line = correctionOf(*this, newQuantity, openDate, storeId, posId);
    line.isNegative = false;
    line.toppings = std::move(groups);
    return line;
}

OrderItem OrderItem::createNegativeItem(qint64 units, const QString &openDate,
                                        const QString &storeId, const QString &posId)
{
    setDefaulAllNestedOrderItem(toppingItems, units, false, quantity);
    OrderItem line = correctionOf(*this, -units, openDate, storeId, posId);
    line.isNegative = true;
    line.toppingItems = toppingItems;
    line.toppings = reducedOptions(toppings, quantity, units);
    return line;
}

OrderItem OrderItem::createNegativeDeleteItem(const QString &openDate, const QString &storeId,
                                              const QString &posId)
{
    setDefaulAllNestedOrderItem(toppingItems, quantity, true);
    OrderItem line = correctionOf(*this, -quantity, openDate, storeId, posId);
    line.isNegative = true;
    line.toppingItems = toppingItems;
    line.toppings = reducedOptions(toppings, quantity, quantity);
    return line;
}

} // namespace brevane

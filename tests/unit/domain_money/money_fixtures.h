/*
 * Builds order data in memory for the money tests. A spec with defaults goes in, and a line or
 * promotion comes out that a test can change further before it is placed in an order. makeLine
 * fills in unit prices, line totals and a matching product, but discounts, taxes and service
 * charges are left for the code under test. A price changed afterwards does not update the totals.
 */
#pragma once

// Small builders for the money tests: products, lines, topping lines, option items and
// promotions with only the fields the amounts read.

#include "app/domain/order/order.h"

#include <QString>

#include <memory>
#include <optional>

namespace brevane::test {

// With kAfterTax the price already contains the tax; with kBeforeTax the tax is added on top.
inline const QString kAfterTax = QStringLiteral("price_after_tax");
inline const QString kBeforeTax = QStringLiteral("price_before_tax");
inline const QString kNoTax = QStringLiteral("no_tax");

// Tests name the fields they need in braces, and C++ requires those names in declaration order, so
// moving a field here can break callers.
struct LineSpec
{
    double price = 0;
    qint64 quantity = 1;
    QString taxType = kBeforeTax;
    double taxValue = 10;
    // The tax code of the line and its product; by default the rate's text ("10").
    std::optional<QString> taxCode = {};
    // The unit price without tax; by default the price itself, as a line read from the server
    // without one gets.
    std::optional<double> priceExcludeVat = {};
    bool serviceFlag = false;
    bool withProduct = true;
};

inline OrderItem makeLine(const LineSpec &spec)
{
    OrderItem line;
    const QString code = spec.taxCode.value_or(QString::number(spec.taxValue));
    // The code comes from the price alone, so two lines of price 100 both get "M100".
    line.menuCode = QStringLiteral("M%1").arg(spec.price);
    line.menuName = line.menuCode;
    line.orderTime = QStringLiteral("1200");
    line.price = spec.price;
    line.quantity = spec.quantity;
    line.totalPrice = spec.price * static_cast<double>(spec.quantity);
    line.priceExcludeVat = spec.priceExcludeVat.value_or(spec.price);
    line.totalPriceExcludeVat = line.priceExcludeVat * static_cast<double>(spec.quantity);
    line.taxType = spec.taxType;
    line.taxValue = spec.taxValue;
    line.taxCode = code;
    line.serviceFlag = spec.serviceFlag;
    line.isNegative = spec.quantity < 0;
    if (spec.withProduct) {
        auto product = std::make_shared<Product>();
        product->code = line.menuCode;
        product->name = line.menuName;
        // The product takes the price without tax: a line of 110 with priceExcludeVat 100 gets a
        // product priced at 100.
        product->price = line.priceExcludeVat;
        product->taxType = spec.taxType;
        product->taxValue = spec.taxValue;
        product->taxCode = code;
        product->serviceFlag = spec.serviceFlag;
        line.product = std::move(product);
    }
    return line;
}

// The chosen count goes to actualQuanlity and the included one to quantity; mixing them up changes
// which amounts count the item.
inline ProductOptionItem makeOptionItem(double price, qint64 chosen, qint64 included = 0,
                                        const QString &taxType = kBeforeTax, double taxValue = 10)
{
    ProductOptionItem item;
    item.code = QStringLiteral("O%1").arg(price);
    item.name = item.code;
    item.price = price;
    item.actualQuanlity = chosen;
    item.quantity = included;
    item.taxType = taxType;
    item.taxValue = taxValue;
    return item;
}

inline ProductOption makeGroup(QList<ProductOptionItem> items)
{
    ProductOption group;
    group.title = QStringLiteral("options");
    group.items = std::move(items);
    return group;
}

struct PromotionSpec
{
    PaymentType type = PaymentType::Cash;
    double value = 0;
    QString valueType = QStringLiteral("money");
    qint64 quantity = 1;
    double customizeValue = 0;
    QString code = {};
    QString name = {};
};

inline PromotionPtr makePromotion(const PromotionSpec &spec)
{
    auto p = std::make_shared<Promotion>();
    p->type = toWire(spec.type);
    p->value = spec.value;
    p->valueType = spec.valueType;
    p->quantity = spec.quantity;
    p->customizeValue = spec.customizeValue;
    // Two promotions of the same type and value share a default code, so a test that tells them
    // apart by code has to give its own.
    p->code =
        spec.code.isEmpty() ? QStringLiteral("%1-%2").arg(p->type).arg(spec.value) : spec.code;
    p->name = spec.name.isEmpty() ? p->code : spec.name;
    return p;
}

// A cash payment of `quantity` notes of `value`.
inline PromotionPtr cash(double value, qint64 quantity = 1)
{
    return makePromotion({.type = PaymentType::Cash, .value = value, .quantity = quantity});
}

inline Order makeOrder(QList<OrderItem> lines, QList<PromotionPtr> promotions = {})
{
    Order order;
    order.items = std::move(lines);
    order.promotions = std::move(promotions);
    return order;
}

// Adds up one amount, picked by member pointer, over the line and two levels of topping lines.
// Anything deeper is not counted.
inline double treeSum(const OrderItem &line, double OrderItem::*field)
{
    double sum = line.*field;
    for (const OrderItem &topping : line.toppingItems) {
        sum += topping.*field;
        for (const OrderItem &nested : topping.toppingItems)
            sum += nested.*field;
    }
    return sum;
}

} // namespace brevane::test

#pragma once

#include "app/core/json_support.h"
#include "app/domain/catalog/comment.h"
#include "app/domain/catalog/order_item_tax.h"

#include <QColor>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace brevane {

struct ProductOption;

// One item of an option (topping) group. The handheld screens count an item's choices in
// `actualQuanlity`, the desktop screens mark it with `isSelected` and count it with `quantity`.
// An item may carry option groups of its own (a second level) and kitchen comments.
struct ProductOptionItem
{
    QString code;
    QString name;
    double price = 0.0;
    qint64 quantity = 1;
    qint64 actualQuanlity = 0;
    // Number of the item's last check within its group (the group's running check counter).
    qint64 checkOrder = 0;
    bool isSelected = false;
    qint64 index = 0;
    QString toppingType;
    QString orderBy = QStringLiteral("0");
    // When false the item is left out of its group when the owning order line is encoded.
    bool keepInLine = true;
    QString aboveShortName;
    QString belowShortName;
    // Absent: the stock of the item is not counted.
    std::optional<qint64> remainingQuantity;
    bool isSoldOut = false;
    QList<ProductOption> toppings;
    QList<Comment> comments;
    QString color;
    QString txtColor;
    bool isPriceChange = false;
    QString taxType;
    bool hasLevel2 = false;
    QString taxCode;
    QString taxName;
    double taxValue = 0.0;
    QString translate;
    bool serviceFlag = false;

    static ProductOptionItem fromJson(const Json &j);
    Json toJson() const;

    QColor buttonColor() const;
    QColor textColor() const;
    // The label for a handheld label mode: "above_short_name", "below_short_name", "short_name"
    // (both lines), anything else the full name.
    QString displayName(const QString &mode) const;
    bool isEmptyBelowShortName() const;

    bool isShowAndChoose() const { return toppingType == QLatin1String("showAndChoose"); }
    bool isShow() const { return toppingType == QLatin1String("show"); }
    bool isNoShow() const { return toppingType == QLatin1String("noShow"); }

    bool isEmptyToppings() const { return toppings.isEmpty(); }
    bool isNotEmptyToppings() const { return !toppings.isEmpty(); }
    // The prices of the items of the nested groups, each counted once; not rounded.
    double toppingsPrice() const;
    // toppingsPrice() times the desktop quantity, or the handheld quantity when that is 0.
    double totalToppingsPrice() const;

    // The tax added on top of amount x (only for "price_before_tax"); not rounded.
    double valueIncludeTax(double x) const;
    // The separate tax of the chosen quantity, keyed by the item's rate and rounded to `places`.
    OrderItemTax setTotalTax(int places) const;

    void soldOut() { isSoldOut = !isSoldOut; }

    bool operator==(const ProductOptionItem &other) const;
};

size_t qHash(const ProductOptionItem &r, size_t seed = 0);

} // namespace brevane

// Completes ProductOption for every user of the item's nested groups.
#include "app/domain/catalog/product_option.h"

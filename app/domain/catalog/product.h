#pragma once

#include "app/core/json_support.h"
#include "app/domain/catalog/product_option.h"

#include <QColor>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace brevane {

// A menu product: one cell of a sub-category's grid, with its price, tax and option groups.
// Products also travel inside order lines. Decoded products are displayed cells; the placeholders
// of empty grid cells are not (`display` false).
struct Product
{
    QString name;
    QString code;
    qint64 row = 0;
    qint64 column = 0;
    QString color;
    QString aboveShortName;
    QString belowShortName;
    QString txtColor;
    qint64 zIndex = 0;
    double price = 0.0;
    // "price_before_tax" (tax added on top), "price_after_tax" (tax included) or "no_tax".
    QString taxType;
    // Comma-separated display modes of the option groups ("showAndChoose", "show", "noShow").
    QString toppingType;
    bool display = false;
    QList<ProductOption> toppings;
    QString translate;
    // Absent: the product's stock is not counted.
    std::optional<qint64> remainingQuantity;
    bool isSoldOut = false;
    bool isPriceChange = false;
    QString taxCode;
    QString taxName;
    double taxValue = 0.0;
    QString barcd;
    bool serviceFlag = false;

    static Product fromJson(const Json &j);
    Json toJson() const;
    QString toString() const;
    // A deep copy through the JSON form: the copy is displayed and its sold-out flag follows its
    // remaining quantity. Nothing when the product cannot be read back.
    std::optional<Product> clone() const;

    // The empty cell (row, column) of a desktop product grid.
    static Product placeholder(qint64 row, qint64 column);

    QColor buttonColor() const;
    QColor textColor() const;
    // The label for a handheld label mode: "above_short_name", "below_short_name", "short_name"
    // (both lines), anything else the full name.
    QString displayName(const QString &mode) const;

    bool isShowAndChoose() const;
    bool isShow() const;
    bool isNoShow() const;

    bool isPriceAfterTax() const { return taxType == QLatin1String("price_after_tax"); }
    // 1 + rate for a tax-included product, else 1.
    double taxFee() const;
    // The tax to add on top of amount x (tax-added products only); not rounded.
    double valueIncludeTax(double x) const;
    // The tax contained in the tax-included amount x (tax-included products only); not rounded.
    double valueExcludeTax(double x) const;

    // Marks the product sold out (stock 0) or available again (stock not counted).
    void soldOut();
    void increaseRemainingQty(qint64 qty = 1);
    void decreaseRemainingQty();

    // Whether the product's labels, name or barcode contain `query`, which the caller gives in
    // lower case.
    bool filterByText(const QString &query) const;

    bool operator==(const Product &other) const;
};

size_t qHash(const Product &r, size_t seed = 0);

} // namespace brevane

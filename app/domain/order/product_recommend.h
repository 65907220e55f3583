#pragma once

#include "app/core/json_support.h"
#include "app/domain/order/order_item.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace brevane {

// A product the store server recommends for a customer, with how often the customer bought it
// and the quantity chosen for the order.
struct ProductRecommend
{
    Json id;          // null when absent
    QString menucd;   // menu code
    QString bumoncd;  // carried unchanged
    QString bunruicd; // carried unchanged
    QString menunm;   // product name
    qint64 totalBought = 0;
    QString menuName; // second name, carried unchanged
    QString imagePath;
    QList<QString> allergycds;
    QString stuckb;   // tax kind: "0" no tax, "1" added on top, "2" included
    double baika = 0; // unit selling price
    qint64 quantity = 0;

    static ProductRecommend fromJson(const Json &j);
    Json toJson() const;

    // A copy, with `quantity` replaced when given.
    ProductRecommend copyWiths(std::optional<qint64> quantity = std::nullopt) const;

    // "price_before_tax", "price_after_tax" or "no_tax" for `stuckb`.
    QString taxType() const;

    bool operator==(const ProductRecommend &other) const;
};

size_t qHash(const ProductRecommend &p, size_t seed = 0);

} // namespace brevane

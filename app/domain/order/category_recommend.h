#pragma once

#include "app/core/json_support.h"
#include "app/domain/catalog/base_category.h"
#include "app/domain/order/product_recommend.h"

#include <QHashFunctions>
#include <QList>

namespace brevane {

// A recommendation category of the store server with its recommended products. Its own grid
// size is always 0.
struct CategoryRecommend : BaseCategory
{
    Json id; // "category_code"; null when absent
    QList<ProductRecommend> products;
    qint64 displayOrder = 0;

    static CategoryRecommend fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const CategoryRecommend &other) const;
};

size_t qHash(const CategoryRecommend &c, size_t seed = 0);

} // namespace brevane

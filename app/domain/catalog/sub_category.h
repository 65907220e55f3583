#pragma once

#include "app/core/json_support.h"
#include "app/domain/catalog/base_sub_category.h"
#include "app/domain/catalog/catalog_layout.h"
#include "app/domain/catalog/product.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

namespace brevane {

// A sub-category of the product catalog: a grid of `totalRows` × `totalColumns` product cells.
// Decoded for the desktop, `products` is the full row-major grid with placeholders in the empty
// cells; decoded for the handheld, it is the server's list as sent.
struct SubCategory : BaseSubCategory
{
    QList<Product> products;

    static SubCategory fromJson(const Json &j, CatalogLayout layout);
    Json toJson() const;
    QString toString() const;

    // Sub-categories compare by name and grid size; their products take no part.
    bool operator==(const SubCategory &other) const;
};

size_t qHash(const SubCategory &r, size_t seed = 0);

} // namespace brevane

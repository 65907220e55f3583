#pragma once

#include "app/core/json_support.h"
#include "app/domain/catalog/base_category.h"
#include "app/domain/catalog/catalog_layout.h"
#include "app/domain/catalog/sub_category.h"

#include <QHashFunctions>
#include <QList>

#include <functional>

namespace brevane {

// A category of the product catalog with its sub-categories. Its own grid size is always 0: the
// grids belong to the sub-categories.
struct Category : BaseCategory
{
    // The category code, kept exactly as the server sent it (null when absent).
    Json id;
    QList<SubCategory> subCategories;
    qint64 displayOrder = 0;

    static Category fromJson(const Json &j, CatalogLayout layout);
    Json toJson() const;

    // Whether its sub-categories are listed for a choice: when it is expanded, and whenever it has
    // more than one, since the others could not be reached otherwise.
    bool listsSubCategories() const { return isExpanded || subCategories.size() > 1; }

    // The code compared, an absent one counting as the empty text.
    Json comparableId() const { return id.is_null() ? Json("") : id; }

    bool operator==(const Category &other) const;
};

size_t qHash(const Category &r, size_t seed = 0);

} // namespace brevane

/*
 * Maps a sub-category between JSON and the record through one field table, which adds two keys to
 * those of the base sub-category. Decoding takes two steps: the table reads the values, then,
 * except for the handheld, the product list is laid out over the grid.
 */
#include "app/domain/catalog/sub_category.h"

#include "app/core/record_fields.h"
#include "app/domain/catalog/base_sub_category_fields.h"
#include "app/domain/catalog/cell_grid.h"

namespace brevane {

// Neither added key is marked Compared, so equality rests on the base table's fields.
BREVANE_RECORD_FIELDS(kSubCategoryFields, kBaseSubCategoryFields,
                      field(&SubCategory::zIndex, "z_index"),
                      field(&SubCategory::products, "items"))

SubCategory SubCategory::fromJson(const Json &j, CatalogLayout layout)
{
    SubCategory s = record::decode<SubCategory>(j, kSubCategoryFields);
    // An empty list returns before the layout step, so it stays empty instead of turning into a
    // grid of placeholders.
    if (layout == CatalogLayout::Handheld || s.products.isEmpty())
        return s;
    s.products = layoutCellGrid(
        s.products, s.totalRows, s.totalColumns,
        [](const Product &p) {
            return std::pair<std::optional<qint64>, std::optional<qint64>>(p.row, p.column);
        },
        &Product::placeholder);
    return s;
}

Json SubCategory::toJson() const
{
    return record::encode(*this, kSubCategoryFields);
}

BREVANE_RECORD_EQUALITY(SubCategory, kSubCategoryFields)

QString SubCategory::toString() const
{
    return QString::fromStdString(toJson().dump());
}

} // namespace brevane

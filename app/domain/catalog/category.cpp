/*
 * Decodes, encodes and compares top-level catalog categories from one field table, with the
 * sub-categories decoded in a separate step.
 */
#include "app/domain/catalog/category.h"

#include "app/core/json_support.h"
#include "app/core/record_fields.h"

namespace brevane {

// The sub-categories are write-only here because decoding them needs the layout, which the table
// cannot pass on; fromJson() fills them itself. Fields without Compared, such as the colours, do
// not affect equality.
BREVANE_RECORD_FIELDS(kCategoryFields, field(&Category::name, "category_name", Required | Compared),
                      field(&Category::isExpanded, "is_expanded"), field(&Category::color, "color"),
                      field(&Category::txtColor, "text_color"), field(&Category::zIndex, "z_index"),
                      field(&Category::id, "category_code", Compared | NullIsEmpty),
                      field(&Category::subCategories, "classes", Compared | WriteOnly),
                      field(&Category::displayOrder, "display_order"))

Category Category::fromJson(const Json &j, CatalogLayout layout)
{
    Category c = record::decode<Category>(j, kCategoryFields);
    // Each sub-category is laid out for the screen that shows it.
    c.subCategories = json::optObjectList<SubCategory>(
        j, "classes", [layout](const Json &v) { return SubCategory::fromJson(v, layout); });
    return c;
}

Json Category::toJson() const
{
    return record::encode(*this, kCategoryFields);
}

BREVANE_RECORD_EQUALITY(Category, kCategoryFields)

} // namespace brevane

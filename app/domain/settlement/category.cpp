#include "app/domain/settlement/category.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

constexpr auto kCategoryFields = [] {
    using namespace record;
    return fields(field(&Category::quantity, "quantity", Compared),
                  field(&Category::totalAmount, "total_amount", Compared),
                  field(&Category::categoryCode, "category_code", Compared),
                  field(&Category::categoryName, "category_name", Compared),
                  field(&Category::displayOrder, "display_order", Compared));
}();

BREVANE_RECORD_JSON(Category, kCategoryFields)

BREVANE_RECORD_EQUALITY(Category, kCategoryFields)

} // namespace brevane::settle_report

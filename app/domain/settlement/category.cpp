/*
 * Binds a category sales row to its JSON keys through one field table.
 */
#include "app/domain/settlement/category.h"

#include "app/core/record_fields.h"

namespace brevane::settle_report {

// All fields are compared, so the same category with another count is a different row.
BREVANE_RECORD(Category, field(&Category::quantity, "quantity", Compared),
               field(&Category::totalAmount, "total_amount", Compared),
               field(&Category::categoryCode, "category_code", Compared),
               field(&Category::categoryName, "category_name", Compared),
               field(&Category::displayOrder, "display_order", Compared))

} // namespace brevane::settle_report

/*
 * Ties a recommendation category's members, some of them inherited, to their JSON keys in one
 * field table.
 */
#include "app/domain/order/category_recommend.h"

#include "app/core/record_fields.h"

namespace brevane {

// Only the name is Required; the expanded state, both colours and the display order are not marked
// Compared.
BREVANE_RECORD(CategoryRecommend,
               field(&CategoryRecommend::name, "category_name", Required | Compared),
               field(&CategoryRecommend::isExpanded, "is_expanded"),
               field(&CategoryRecommend::color, "color"),
               field(&CategoryRecommend::txtColor, "text_color"),
               field(&CategoryRecommend::id, "category_code", Compared),
               field(&CategoryRecommend::products, "items", Compared),
               field(&CategoryRecommend::displayOrder, "display_order"))

} // namespace brevane

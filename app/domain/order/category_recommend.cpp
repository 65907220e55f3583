#include "app/domain/order/category_recommend.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kCategoryRecommendFields = [] {
    using namespace record;
    return fields(field(&CategoryRecommend::name, "category_name", Required | Compared),
                  field(&CategoryRecommend::isExpanded, "is_expanded"),
                  field(&CategoryRecommend::color, "color"),
                  field(&CategoryRecommend::txtColor, "text_color"),
                  field(&CategoryRecommend::id, "category_code", Compared),
                  field(&CategoryRecommend::products, "items", Compared),
                  field(&CategoryRecommend::displayOrder, "display_order"));
}();

BREVANE_RECORD_JSON(CategoryRecommend, kCategoryRecommendFields)

BREVANE_RECORD_EQUALITY(CategoryRecommend, kCategoryRecommendFields)

} // namespace brevane

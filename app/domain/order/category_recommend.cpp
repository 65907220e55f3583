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

CategoryRecommend CategoryRecommend::fromJson(const Json &j)
{
    return record::decode<CategoryRecommend>(j, kCategoryRecommendFields);
}

Json CategoryRecommend::toJson() const
{
    return record::encode(*this, kCategoryRecommendFields);
}

bool CategoryRecommend::operator==(const CategoryRecommend &other) const
{
    return record::equal(*this, other, kCategoryRecommendFields);
}

size_t qHash(const CategoryRecommend &r, size_t seed)
{
    return record::hash(r, seed, kCategoryRecommendFields);
}

} // namespace brevane

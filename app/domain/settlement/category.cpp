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

Category Category::fromJson(const Json &j)
{
    return record::decode<Category>(j, kCategoryFields);
}

Json Category::toJson() const
{
    return record::encode(*this, kCategoryFields);
}

bool Category::operator==(const Category &other) const
{
    return record::equal(*this, other, kCategoryFields);
}

size_t qHash(const Category &r, size_t seed)
{
    return record::hash(r, seed, kCategoryFields);
}

} // namespace brevane::settle_report

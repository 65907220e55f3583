#include "app/domain/settlement/category.h"

namespace brevane::settle_report {

Category Category::fromJson(const Json &j)
{
    Category r;
    r.quantity = json::optInt(j, "quantity");
    r.totalAmount = json::optDouble(j, "total_amount");
    r.categoryCode = json::optString(j, "category_code");
    r.categoryName = json::optString(j, "category_name");
    r.displayOrder = json::optInt(j, "display_order");
    return r;
}

Json Category::toJson() const
{
    Json j = Json::object();
    j["quantity"] = quantity;
    j["total_amount"] = totalAmount;
    j["category_code"] = json::str(categoryCode);
    j["category_name"] = json::str(categoryName);
    j["display_order"] = displayOrder;
    return j;
}

size_t qHash(const Category &r, size_t seed)
{
    return qHashMulti(seed, r.quantity, r.totalAmount, r.categoryCode, r.categoryName,
                      r.displayOrder);
}

} // namespace brevane::settle_report

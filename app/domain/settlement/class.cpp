#include "app/domain/settlement/class.h"

namespace brevane::settle_report {

Class Class::fromJson(const Json &j)
{
    Class r;
    r.quantity = json::optInt(j, "quantity");
    r.totalAmount = json::optDouble(j, "total_amount");
    r.classCode = json::optString(j, "class_code");
    r.className = json::optString(j, "class_name");
    r.displayOrder = json::optInt(j, "display_order");
    return r;
}

Json Class::toJson() const
{
    Json j = Json::object();
    j["quantity"] = quantity;
    j["total_amount"] = totalAmount;
    j["class_code"] = json::str(classCode);
    j["class_name"] = json::str(className);
    j["display_order"] = displayOrder;
    return j;
}

size_t qHash(const Class &r, size_t seed)
{
    return qHashMulti(seed, r.quantity, r.totalAmount, r.classCode, r.className, r.displayOrder);
}

} // namespace brevane::settle_report

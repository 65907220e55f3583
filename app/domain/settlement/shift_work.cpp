#include "app/domain/settlement/shift_work.h"

namespace brevane::settle_report {

ShiftWork ShiftWork::fromJson(const Json &j)
{
    ShiftWork r;
    r.quantity = json::optInt(j, "quantity");
    r.totalAmount = json::optDouble(j, "total_amount");
    r.timeName = json::optString(j, "time_name");
    return r;
}

Json ShiftWork::toJson() const
{
    Json j = Json::object();
    j["quantity"] = quantity;
    j["total_amount"] = totalAmount;
    j["time_name"] = json::str(timeName);
    return j;
}

size_t qHash(const ShiftWork &r, size_t seed)
{
    return qHashMulti(seed, r.quantity, r.totalAmount, r.timeName);
}

} // namespace brevane::settle_report

#include "app/domain/settlement/deleted_order.h"

namespace brevane::settle_report {

DeletedOrder DeletedOrder::fromJson(const Json &j)
{
    DeletedOrder r;
    r.readBase(j);
    r.orderSequence = json::reqInt(j, "order_sequence");
    return r;
}

Json DeletedOrder::toJson() const
{
    Json j = Json::object();
    writeBase(j);
    j["order_sequence"] = orderSequence;
    return j;
}

} // namespace brevane::settle_report

#include "app/domain/settlement/deleted_order_list.h"

#include "app/core/json_support.h"

namespace brevane::settle_report {

DeletedOrderList DeletedOrderList::fromJson(const Json &j)
{
    DeletedOrderList b;
    b.quantity = json::optInt(j, "quantity");
    b.totalAmount = json::optDouble(j, "total_amount");
    b.items = json::optObjectList<DeletedOrder>(j, "items", DeletedOrder::fromJson);
    return b;
}

Json DeletedOrderList::toJson() const
{
    Json j = Json::object();
    j["quantity"] = quantity;
    j["total_amount"] = totalAmount;
    j["items"] = json::list(items, [](const DeletedOrder &r) { return r.toJson(); });
    return j;
}

size_t qHash(const DeletedOrderList &b, size_t seed)
{
    seed = qHashMulti(seed, b.quantity, b.totalAmount);
    for (const DeletedOrder &r : b.items)
        seed = qHash(r, seed);
    return seed;
}

} // namespace brevane::settle_report

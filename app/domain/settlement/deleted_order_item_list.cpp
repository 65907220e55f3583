#include "app/domain/settlement/deleted_order_item_list.h"

#include "app/core/json_support.h"

namespace brevane::settle_report {

DeletedOrderItemList DeletedOrderItemList::fromJson(const Json &j)
{
    DeletedOrderItemList b;
    b.quantity = json::optInt(j, "quantity");
    b.totalAmount = json::optDouble(j, "total_amount");
    b.items = json::optObjectList<DeletedOrderItem>(j, "items", DeletedOrderItem::fromJson);
    return b;
}

Json DeletedOrderItemList::toJson() const
{
    Json j = Json::object();
    j["quantity"] = quantity;
    j["total_amount"] = totalAmount;
    j["items"] = json::list(items, [](const DeletedOrderItem &r) { return r.toJson(); });
    return j;
}

size_t qHash(const DeletedOrderItemList &b, size_t seed)
{
    seed = qHashMulti(seed, b.quantity, b.totalAmount);
    for (const DeletedOrderItem &r : b.items)
        seed = qHash(r, seed);
    return seed;
}

} // namespace brevane::settle_report

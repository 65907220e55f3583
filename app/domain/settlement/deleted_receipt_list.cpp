#include "app/domain/settlement/deleted_receipt_list.h"

#include "app/core/json_support.h"

namespace brevane::settle_report {

DeletedReceiptList DeletedReceiptList::fromJson(const Json &j)
{
    DeletedReceiptList b;
    b.quantity = json::optInt(j, "quantity");
    b.totalAmount = json::optDouble(j, "total_amount");
    b.items = json::optObjectList<DeletedReceipt>(j, "items", DeletedReceipt::fromJson);
    return b;
}

Json DeletedReceiptList::toJson() const
{
    Json j = Json::object();
    j["quantity"] = quantity;
    j["total_amount"] = totalAmount;
    j["items"] = json::list(items, [](const DeletedReceipt &r) { return r.toJson(); });
    return j;
}

size_t qHash(const DeletedReceiptList &b, size_t seed)
{
    seed = qHashMulti(seed, b.quantity, b.totalAmount);
    for (const DeletedReceipt &r : b.items)
        seed = qHash(r, seed);
    return seed;
}

} // namespace brevane::settle_report

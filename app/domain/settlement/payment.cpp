#include "app/domain/settlement/payment.h"

#include "app/core/json_support.h"

namespace brevane::settle_report {

Payment Payment::fromJson(const Json &j)
{
    Payment p;
    p.quantity = json::optInt(j, "quantity");
    p.totalAmount = json::optDouble(j, "total_amount");
    p.paymentType = json::optString(j, "payment_type");
    p.items = json::optObjectList<Item>(j, "items", Item::fromJson);
    return p;
}

Json Payment::toJson() const
{
    Json j = Json::object();
    j["quantity"] = quantity;
    j["total_amount"] = totalAmount;
    j["payment_type"] = json::str(paymentType);
    j["items"] = json::list(items, [](const Item &i) { return i.toJson(); });
    return j;
}

size_t qHash(const Payment &p, size_t seed)
{
    seed = qHashMulti(seed, p.quantity, p.totalAmount, p.paymentType);
    for (const Item &i : p.items)
        seed = qHash(i, seed);
    return seed;
}

} // namespace brevane::settle_report

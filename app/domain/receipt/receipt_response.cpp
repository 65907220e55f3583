#include "app/domain/receipt/receipt_response.h"

#include "app/core/json_support.h"

namespace brevane {

ReceiptResponse ReceiptResponse::fromJson(const Json &j)
{
    ReceiptResponse r;
    r.netSales = json::optDouble(j, "net_sales");
    r.items = json::optObjectList<Receipt>(j, "items", Receipt::fromJson);
    return r;
}

Json ReceiptResponse::toJson() const
{
    Json j = Json::object();
    j["net_sales"] = netSales;
    j["items"] = json::list(items, [](const Receipt &r) { return r.toJson(); });
    return j;
}

size_t qHash(const ReceiptResponse &r, size_t seed)
{
    seed = qHashMulti(seed, r.netSales);
    for (const Receipt &receipt : r.items)
        seed = qHash(receipt, seed);
    return seed;
}

} // namespace brevane

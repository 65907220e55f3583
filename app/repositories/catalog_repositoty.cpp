#include "app/repositories/catalog_repositoty.h"

#include "app/network/api_client.h"

namespace brevane {

QCoro::Task<QList<Region>> CatalogRepositoty::getListRegion()
{
    ApiClient client = co_await ApiClient::create();
    const ApiResponse reply = co_await client.get(QStringLiteral("/pos/guest/"));
    if (!reply.data.is_object() || !reply.data.contains("result") ||
        !reply.data["result"].is_array())
        throw DecodeError("result", "the region reply has no list of regions");
    QList<Region> regions;
    regions.reserve(static_cast<qsizetype>(reply.data["result"].size()));
    for (const Json &item : reply.data["result"])
        regions.append(Region::fromJson(item));
    co_return regions;
}

} // namespace brevane

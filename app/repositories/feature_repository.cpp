/*
 * Asks for the store's active feature switches and decodes them in the server's order. The client
 * comes from ApiClient::create() with its default arguments, not from createClient().
 */
#include "app/repositories/feature_repository.h"

#include "app/network/api_client.h"

namespace brevane {

QCoro::Task<QList<AppFeature>> FeatureRepository::getAllActiveAppFeature() const
{
    ApiClient client = co_await ApiClient::create();
    const QueryParameters query{{QStringLiteral("store_code"), getStoreNo()},
                                {QStringLiteral("is_active"), true}};
    const ApiResponse reply = co_await client.get(QStringLiteral("/pos/features/"), query);
    if (!reply.data.is_array())
        throw DecodeError("features", "expected list, got " + json::kindName(reply.data));
    // The list is returned only once every element has decoded, so a caller does not get a partial
    // set.
    QList<AppFeature> features;
    features.reserve(qsizetype(reply.data.size()));
    for (const Json &element : reply.data)
        features.append(AppFeature::fromJson(element));
    co_return features;
}

} // namespace brevane

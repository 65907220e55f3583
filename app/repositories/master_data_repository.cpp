/*
 * Reads promotions from the master data addresses, by group, by several types or by search text.
 * Each request builds its own client, and the replies all pass through promotionsOf, which decodes
 * the list under "result". The two GET readers give an empty list for a success status other than
 * 200 without looking at the body.
 */
#include "app/repositories/master_data_repository.h"

#include "app/network/api_client.h"
#include "app/repositories/base_repository/reply_handling.h"

namespace brevane {

namespace {

const QString kMasterDataPath = QStringLiteral("/pos/master-data");

QList<Promotion> promotionsOf(const ApiResponse &reply)
{
    return decodeReplyList<Promotion>(replyValue(reply.data, "result"), "result",
                                      Promotion::fromJson);
}

} // namespace

QCoro::Task<QList<Promotion>> MasterDataRepository::getCategoryPromotions()
{
    // "Payments" is just another group, so the task of getPromotions is handed back as it is.
    return getPromotions(QStringLiteral("Payments"));
}

QCoro::Task<QList<Promotion>> MasterDataRepository::getPromotions(QString group)
{
    ApiClient client = co_await createClient();
    const QueryParameters query{{QStringLiteral("store_code"), getStoreNo()},
                                {QStringLiteral("pos_code"), getPosNo()}};
    const ApiResponse reply = co_await client.get(
        kMasterDataPath + QLatin1Char('/') + pathSegment(group) + QLatin1Char('/'), query);
    if (reply.statusCode != 200)
        co_return QList<Promotion>{};
    co_return promotionsOf(reply);
}

QCoro::Task<QList<Promotion>> MasterDataRepository::getPromotionsByGroup(QStringList types)
{
    QStringList pairs;
    // Each type is encoded before the pairs are joined, so the & characters added by join are the
    // only separators: a type holding & stays inside its own pair.
    for (const QString &type : types)
        pairs << QStringLiteral("type=") + pathSegment(type);
    ApiClient client = co_await createClient();
    const ApiResponse reply =
        co_await client.get(kMasterDataPath + QStringLiteral("/Detail/?") + pairs.join('&'));
    if (reply.statusCode != 200)
        co_return QList<Promotion>{};
    co_return promotionsOf(reply);
}

QCoro::Task<QList<Promotion>> MasterDataRepository::getEPromotionList(QString searchText)
{
    ApiClient client = co_await createClient();
    // Here the store code travels in the body, and no query is sent.
    Json body = Json::object();
    body["store_code"] = json::str(getStoreNo());
    body["search_text"] = json::str(searchText);
    // A read sent with a body: it may go again when its idle connection was closed.
    client.setReadsOnly(true);
    const ApiResponse reply =
        co_await client.post(kMasterDataPath + QStringLiteral("/EPromotions"), body);
    co_return promotionsOf(reply);
}

} // namespace brevane

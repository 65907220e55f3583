/*
 * Talks to the reservation service through the store server's table-check paths.
 * searchReservations does the actual search and lets failures out, while fetchAllFromTablecheck
 * wraps it for callers that can go on without reservations. Shops are fetched in the same
 * forgiving way: a failed request is logged and gives no value, but a reply of the wrong shape is
 * still raised.
 */
#include "app/repositories/tablecheck_repository.h"

#include "app/core/clock.h"
#include "app/network/api_client.h"
#include "app/network/api_exception.h"
#include "app/repositories/base_repository/reply_handling.h"
#include "app/repositories/repositories_log.h"

#include <QDebug>

namespace brevane {

QCoro::Task<QList<Reservation>> TablecheckRepository::fetchAllFromTablecheck(Json parameters)
{
    try {
        // The co_await has to stand inside the try: handing the task on without awaiting it would
        // let its exception pass this handler by.
        co_return co_await searchReservations(std::move(parameters));
    } catch (const ApiException &e) {
        qCInfo(lcRepositories).noquote() << "Reservations not available:" << e.message();
    }
    co_return QList<Reservation>{};
}

QCoro::Task<QList<Reservation>> TablecheckRepository::searchReservations(Json parameters)
{
    Json body = Json::object();
    body["store_code"] = json::str(getStoreNo());
    body["by_date"] =
        json::str(Clock::instance().now().date().toString(QStringLiteral("yyyy-MM-dd")));
    // Applied after the defaults, so a "by_date" in `parameters` replaces today's date and a
    // "store_code" replaces this store's. Anything but an object is ignored.
    if (parameters.is_object()) {
        for (const auto &[key, value] : parameters.items())
            body[key] = value;
    }
    ApiClient client = co_await createClient();
    // A read sent with a body: it may go again when its idle connection was closed.
    client.setReadsOnly(true);
    const ApiResponse reply =
        co_await client.post(QStringLiteral("/pos/table-check/reservation/search/"), body);
    // A reply without "reservations" is an error rather than an empty result, so a day with no
    // bookings needs an empty list from the server.
    const Json *list = json::find(reply.data, "reservations");
    if (!list)
        json::missing("reservations");
    co_return decodeReplyList<Reservation>(*list, "reservations", Reservation::fromJson);
}

QCoro::Task<std::optional<ResponseShop>> TablecheckRepository::fetchAllTCShop()
{
    const QueryParameters query{{QStringLiteral("store_code"), getStoreNo()}};
    ApiResponse reply;
    try {
        ApiClient client = co_await createClient();
        reply = co_await client.get(QStringLiteral("/pos/table-check/shops/"), query);
    } catch (const ApiException &e) {
        qCInfo(lcRepositories).noquote() << "Reservation shops not available:" << e.message();
        co_return std::nullopt;
    }
    // Outside the try on purpose: nullopt stands for a failed request only.
    if (!reply.data.is_object())
        json::wrongKind("", "object", reply.data);
    co_return ResponseShop::fromJson(reply.data);
}

QCoro::Task<std::optional<TCWebhook>> TablecheckRepository::registerWebhook(TCShop shop)
{
    Json body = Json::object();
    body["store_code"] = json::str(getStoreNo());
    body["shop"] = shop.toJson();
    ApiClient client = co_await createClient();
    co_await client.post(QStringLiteral("/pos/table-check/register-webhook/"), body);
    co_return std::nullopt;
}

} // namespace brevane

#pragma once

#include "app/core/json_support.h"
#include "app/domain/reservation/reservation.h"
#include "app/domain/reservation/response_shop.h"
#include "app/domain/reservation/tc_shop.h"
#include "app/domain/reservation/tc_webhook.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The reservation service as the store server relays it: the day's reservations, the service's
// shops and the registration of the store's webhook. Every request carries the store code.
class TablecheckRepository : public BasePosRepository
{
public:
    // POST /pos/table-check/reservation/search/ with store_code, by_date (today, local
    // "yyyy-MM-dd") and then every key of `parameters` unchanged: the reservations under
    // "reservations", in reply order. A failed request (already shown by the REST client) gives
    // an empty list; a reply without a list under "reservations" throws DecodeError.
    QCoro::Task<QList<Reservation>> fetchAllFromTablecheck(Json parameters);
    // The same search, whose failed request throws its ApiException (after the REST client
    // has told it), so that a caller can tell a failed search from a day without reservations.
    QCoro::Task<QList<Reservation>> searchReservations(Json parameters);
    // GET /pos/table-check/shops/ with store_code: the shops, the registered shop, its webhook
    // and the gateway; none when the request failed.
    QCoro::Task<std::optional<ResponseShop>> fetchAllTCShop();
    // POST /pos/table-check/register-webhook/ with store_code and the shop: registers the
    // store's webhook for that shop. The reply is not read, so there is never a webhook to
    // return; a failed request is raised to the caller after the REST client has shown it.
    QCoro::Task<std::optional<TCWebhook>> registerWebhook(TCShop shop);
};

} // namespace brevane

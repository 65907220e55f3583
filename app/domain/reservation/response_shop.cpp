/*
 * Maps the shop answer to and from JSON key by key, so a member added to the struct needs a line
 * in both methods, while its defaulted equality picks the member up unaided.
 */
#include "app/domain/reservation/response_shop.h"

#include "app/core/json_support.h"

namespace brevane {

ResponseShop ResponseShop::fromJson(const Json &j)
{
    ResponseShop r;
    r.shops = json::optObjectList<TCShop>(j, "shops", TCShop::fromJson);
    r.myshop = json::optRecord<TCShop>(j, "myshop", TCShop::fromJson);
    r.webhook = json::optRecord<TCWebhook>(j, "webhook", TCWebhook::fromJson);
    r.gateway = json::nullableString(j, "gateway");
    return r;
}

Json ResponseShop::toJson() const
{
    Json j = Json::object();
    j["shops"] = json::list(shops, [](const TCShop &s) { return s.toJson(); });
    // An absent shop is written as an explicit null, so the key stays in the output.
    j["myshop"] = myshop ? myshop->toJson() : Json(nullptr);
    j["webhook"] = webhook ? webhook->toJson() : Json(nullptr);
    j["gateway"] = json::nullable(gateway);
    return j;
}

} // namespace brevane

#include "app/domain/reservation/tc_webhook.h"

namespace brevane {

TCWebhook TCWebhook::fromJson(const Json &j)
{
    TCWebhook w;
    w.id = json::reqString(j, "id");
    w.webhookType = json::optString(j, "webhook_type");
    w.callbackMethod = json::optString(j, "callback_method");
    w.callbackUrl = json::optString(j, "callback_url");
    w.callbackAuthMethod = json::optString(j, "callback_auth_method");
    w.callbackUsername = json::optString(j, "callback_username");
    w.callbackPassword = json::optString(j, "callback_password");
    w.callbackOauthUrl = json::optString(j, "callback_oauth_url");
    w.shopIds = json::optStringList(j, "shop_ids");
    return w;
}

Json TCWebhook::toJson() const
{
    Json j = Json::object();
    j["id"] = json::str(id);
    j["webhook_type"] = json::str(webhookType);
    j["callback_method"] = json::str(callbackMethod);
    j["callback_url"] = json::str(callbackUrl);
    j["callback_auth_method"] = json::str(callbackAuthMethod);
    j["callback_username"] = json::str(callbackUsername);
    j["callback_password"] = json::str(callbackPassword);
    j["callback_oauth_url"] = json::str(callbackOauthUrl);
    j["shop_ids"] = json::stringList(shopIds);
    return j;
}

} // namespace brevane

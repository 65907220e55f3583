#include "app/domain/reservation/tc_webhook.h"

#include "app/core/record_fields.h"

namespace brevane {

constexpr auto kTCWebhookFields = [] {
    using namespace record;
    return fields(field(&TCWebhook::id, "id", Required | Compared),
                  field(&TCWebhook::webhookType, "webhook_type"),
                  field(&TCWebhook::callbackMethod, "callback_method"),
                  field(&TCWebhook::callbackUrl, "callback_url"),
                  field(&TCWebhook::callbackAuthMethod, "callback_auth_method"),
                  field(&TCWebhook::callbackUsername, "callback_username"),
                  field(&TCWebhook::callbackPassword, "callback_password"),
                  field(&TCWebhook::callbackOauthUrl, "callback_oauth_url"),
                  field(&TCWebhook::shopIds, "shop_ids"));
}();

BREVANE_RECORD_JSON(TCWebhook, kTCWebhookFields)

BREVANE_RECORD_EQUALITY(TCWebhook, kTCWebhookFields)

} // namespace brevane

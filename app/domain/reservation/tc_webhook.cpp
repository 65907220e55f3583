/*
 * Lists the webhook's JSON keys once, for reading, writing and comparing alike.
 */
#include "app/domain/reservation/tc_webhook.h"

#include "app/core/record_fields.h"

namespace brevane {

// The id alone is required and compared: two records with the same id are equal even when their
// callback URL or shop list differs.
BREVANE_RECORD(TCWebhook, field(&TCWebhook::id, "id", Required | Compared),
               field(&TCWebhook::webhookType, "webhook_type"),
               field(&TCWebhook::callbackMethod, "callback_method"),
               field(&TCWebhook::callbackUrl, "callback_url"),
               field(&TCWebhook::callbackAuthMethod, "callback_auth_method"),
               field(&TCWebhook::callbackUsername, "callback_username"),
               field(&TCWebhook::callbackPassword, "callback_password"),
               field(&TCWebhook::callbackOauthUrl, "callback_oauth_url"),
               field(&TCWebhook::shopIds, "shop_ids"))

} // namespace brevane

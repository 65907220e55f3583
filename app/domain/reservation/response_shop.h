#pragma once

#include "app/core/json_support.h"
#include "app/domain/reservation/tc_shop.h"
#include "app/domain/reservation/tc_webhook.h"

#include <QList>
#include <QString>

#include <optional>

namespace brevane {

// The reservation-service shops the store server can see, the one whose webhook is registered
// for this store, that webhook, and the gateway the server relays through.
struct ResponseShop
{
    QList<TCShop> shops;
    std::optional<TCShop> myshop;     // none when no webhook is registered
    std::optional<TCWebhook> webhook; // none when no webhook is registered
    std::optional<QString> gateway;

    static ResponseShop fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const ResponseShop &) const = default;
};

} // namespace brevane

/*
 * Declares the webhook record as plain values; its JSON conversion, equality and hash come from
 * the field table in the source file.
 */
#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

namespace brevane {

// The webhook the reservation service calls for the store.
struct TCWebhook
{
    QString id;
    QString webhookType;
    QString callbackMethod;
    QString callbackUrl;
    QString callbackAuthMethod;
    QString callbackUsername;
    QString callbackPassword;
    QString callbackOauthUrl;
    QList<QString> shopIds;

    static TCWebhook fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const TCWebhook &other) const;
};

// Must stay in step with equality: equal webhooks need equal hashes.
size_t qHash(const TCWebhook &r, size_t seed = 0);

} // namespace brevane

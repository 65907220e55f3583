#pragma once

#include "app/core/json_support.h"
#include "app/domain/reservation/tc_translations.h"

#include <QString>

#include <optional>

namespace brevane {

// A shop of the reservation service; registering the webhook sends it under "shop".
struct TCShop
{
    QString id;
    QString slug;
    QString country;
    QString currency;
    QString timeZone;
    std::optional<TCTranslations> nameTranslations;
    std::optional<TCTranslations> internalNameTranslations;

    static TCShop fromJson(const Json &j);
    Json toJson() const;
    bool operator==(const TCShop &other) const;
};

size_t qHash(const TCShop &record, size_t seed = 0);

} // namespace brevane

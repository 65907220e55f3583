#pragma once

#include "app/core/json_support.h"

#include <QString>

namespace brevane {

// The translated forms of a reservation-service name; the terminal uses the English one.
struct TCTranslations
{
    QString en;

    static TCTranslations fromJson(const Json &j);
    Json toJson() const;
    bool operator==(const TCTranslations &other) const;
};

size_t qHash(const TCTranslations &record, size_t seed = 0);

} // namespace brevane

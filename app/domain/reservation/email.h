#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane {

// An e-mail row of a reservation-service customer.
struct Email
{
    QString id;
    QString tag;
    QString email;
    QString note;

    static Email fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const Email &other) const;
};

size_t qHash(const Email &r, size_t seed = 0);

} // namespace brevane

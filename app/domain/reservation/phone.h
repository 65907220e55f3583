#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane {

// A phone row of a reservation-service customer.
struct Phone
{
    QString id;
    QString tag;
    QString number;
    QString note;
    QString phoneNo;
    QString internationalPhoneNo;

    static Phone fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const Phone &other) const;
};

size_t qHash(const Phone &r, size_t seed = 0);

} // namespace brevane

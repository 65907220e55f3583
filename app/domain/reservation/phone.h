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

    bool operator==(const Phone &o) const { return id == o.id && number == o.number; }
};

inline size_t qHash(const Phone &p, size_t seed = 0)
{
    return qHashMulti(seed, p.id, p.number);
}

} // namespace brevane

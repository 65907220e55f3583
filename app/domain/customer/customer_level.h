#pragma once

#include "app/core/json_support.h"

#include <QString>

namespace brevane {

// One loyalty level of a customer.
struct CustomerLevel
{
    QString name;

    static CustomerLevel fromJson(const Json &j);
    Json toJson() const;
    bool operator==(const CustomerLevel &other) const;
};

size_t qHash(const CustomerLevel &record, size_t seed = 0);

} // namespace brevane

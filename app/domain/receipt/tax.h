#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane {

// The tax record of a receipt, carried unchanged.
struct Tax
{
    QString taxName;
    QString startDate;
    QString endDate;
    double tax = 0.0;

    static Tax fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const Tax &other) const;
};

size_t qHash(const Tax &t, size_t seed = 0);

} // namespace brevane

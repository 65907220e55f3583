#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane {

// A region or origin that staff record for the guests of an order (sent as the order's "race").
struct Region
{
    QString race;
    QString raceName;

    static Region fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const Region &other) const;
};

size_t qHash(const Region &r, size_t seed = 0);

} // namespace brevane

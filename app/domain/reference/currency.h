#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane {

// A currency of the store: its code, the decimal places of its amounts and its symbol.
struct Currency
{
    QString code;
    int decimalDigit = 0;
    QString unit;

    static Currency fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const Currency &other) const;
};

size_t qHash(const Currency &c, size_t seed = 0);

} // namespace brevane

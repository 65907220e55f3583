#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane::settle_report {

// Sales of one time slot. A section row of a shift's report: its count and amount first.
struct ShiftWork
{
    qint64 quantity = 0;
    double totalAmount = 0.0;
    QString timeName;

    static ShiftWork fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const ShiftWork &other) const;
};

size_t qHash(const ShiftWork &r, size_t seed = 0);

} // namespace brevane::settle_report

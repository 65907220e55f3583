#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane::settle_report {

// Sales of one menu class. A section row of a shift's report: its count and amount first.
struct Class
{
    qint64 quantity = 0;
    double totalAmount = 0.0;
    QString classCode;
    QString className;
    qint64 displayOrder = 0;

    static Class fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const Class &other) const;
};

size_t qHash(const Class &r, size_t seed = 0);

} // namespace brevane::settle_report

#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane::settle_report {

// Sales of one table type. A section row of a shift's report: its count and amount first.
struct TableType
{
    qint64 quantity = 0;
    double totalAmount = 0.0;
    QString tableType;
    qint64 guest = 0;
    double averageSales = 0.0;
    QString tableTypeString;

    static TableType fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const TableType &other) const;
};

size_t qHash(const TableType &r, size_t seed = 0);

} // namespace brevane::settle_report

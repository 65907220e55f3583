#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane::settle_report {

// Sales of one menu category (not the catalog's category). A section row of a shift's report: its
// count and amount first.
struct Category
{
    qint64 quantity = 0;
    double totalAmount = 0.0;
    QString categoryCode;
    QString categoryName;
    qint64 displayOrder = 0;

    static Category fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const Category &other) const;
};

size_t qHash(const Category &r, size_t seed = 0);

} // namespace brevane::settle_report

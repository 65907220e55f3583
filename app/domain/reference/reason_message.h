#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane {

// A reason for deleting or reducing a line, an order or a receipt (master data "DeleteReasons").
struct ReasonMessage
{
    QString reasonCode;
    QString reasonDetail;
    QString aboveShortName;
    QString belowShortName;

    static ReasonMessage fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const ReasonMessage &other) const;
};

size_t qHash(const ReasonMessage &r, size_t seed = 0);

} // namespace brevane

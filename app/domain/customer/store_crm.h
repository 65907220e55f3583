#pragma once

#include "app/core/json_support.h"

#include <QString>

namespace brevane {

// The store where a bill of a customer's payment history was paid.
struct StoreCrm
{
    QString name;
    QString code;

    static StoreCrm fromJson(const Json &j);
    Json toJson() const;
    bool operator==(const StoreCrm &other) const;
};

size_t qHash(const StoreCrm &record, size_t seed = 0);

} // namespace brevane

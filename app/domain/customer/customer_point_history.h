#pragma once

#include "app/core/json_support.h"
#include "app/domain/customer/crm_enums.h"

#include <QString>

#include <optional>

namespace brevane {

// One movement of a customer's points, a row of the point-history tab.
struct CustomerPointHistory
{
    Json id; // any JSON value; null when absent
    QString detail;
    std::optional<PointType> type;
    qint64 point = 0;
    QString createdAt; // ISO 8601 date and time

    static CustomerPointHistory fromJson(const Json &j);
    Json toJson() const;

    // Rows are the same movement when their ids agree.
    bool operator==(const CustomerPointHistory &other) const;
};

size_t qHash(const CustomerPointHistory &h, size_t seed = 0);

} // namespace brevane

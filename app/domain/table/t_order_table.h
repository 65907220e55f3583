#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane {

// A POS table as the reservation records list it, with the order open on it.
struct TOrderTable
{
    qint64 orderSequence = 0;
    QString openDate;
    QString tableCode;
    QString tableName;
    QString externalTablename; // the table's name on the reservation service's side

    static TOrderTable fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const TOrderTable &other) const;
};

size_t qHash(const TOrderTable &t, size_t seed = 0);

} // namespace brevane

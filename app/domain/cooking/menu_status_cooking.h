#pragma once

#include "app/core/json_support.h"
#include "app/core/shared_enums.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace brevane {

// The kitchen's cooking status of one sent order line. Every key is required except
// "cook_time": a push or reply that misses one is refused rather than shown half-filled.
struct MenuStatusCooking
{
    QString storeCode;
    QString openDate;
    qint64 orderSequence = 0;
    qint64 orderTurn = 0;
    qint64 orderLine = 0;
    QString tableCode;
    QString tableName;
    QString menuCode;
    QString aboveShortName;
    QString belowShortName;
    std::optional<QString> cookTime;
    QString serveTime;
    qint64 quantity = 0;
    qint64 cookRank = 0;
    qint64 serveRank = 0;
    StatusCooking status = StatusCooking::Normal;
    QString updateAt;
    QString key;

    static MenuStatusCooking fromJson(const Json &j);
    Json toJson() const;

    // The line's own key, computed from the order keys: store code, open date, order sequence,
    // order turn and order line joined by "__". It never reads `key`.
    QString getKey() const;

    // One line is one record whatever its status, times or ranks.
    bool operator==(const MenuStatusCooking &other) const;
};

size_t qHash(const MenuStatusCooking &m, size_t seed = 0);

} // namespace brevane

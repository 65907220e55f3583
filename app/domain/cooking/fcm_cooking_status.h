#pragma once

#include "app/domain/cooking/menu_status_cooking.h"

#include <QList>

namespace brevane {

// The payload of a kitchen-status push to a handheld: one table's changed lines.
struct FCMCookingStatus
{
    QString storeCode;
    QString tableCode;
    QList<MenuStatusCooking> menuList;

    static FCMCookingStatus fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const FCMCookingStatus &other) const;
};

size_t qHash(const FCMCookingStatus &s, size_t seed = 0);

} // namespace brevane

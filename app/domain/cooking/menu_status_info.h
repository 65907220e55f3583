#pragma once

#include "app/domain/cooking/menu_status_cooking.h"

#include <QList>

namespace brevane {

// A line's cooking status with the statuses of its child (topping) lines, as the cooking-status
// list shows and updates them. Both keys are required.
struct MenuStatusInfo
{
    MenuStatusCooking info;
    QList<MenuStatusCooking> children;

    static MenuStatusInfo fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const MenuStatusInfo &other) const;
};

size_t qHash(const MenuStatusInfo &m, size_t seed = 0);

} // namespace brevane

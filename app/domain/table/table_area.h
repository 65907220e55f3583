#pragma once

#include "app/core/json_support.h"

#include <QHashFunctions>
#include <QString>

namespace brevane {

// One area (floor plan) of the floor, with the size and pictures of its plan.
struct TableArea
{
    QString tagNumber;
    QString tagName;
    qint64 areaWidth = 0;
    qint64 areaHeight = 0;
    QString groundImage;
    QString layoutImage;

    static TableArea fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const TableArea &other) const;
};

size_t qHash(const TableArea &a, size_t seed = 0);

} // namespace brevane

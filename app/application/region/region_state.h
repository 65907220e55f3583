#pragma once

#include "app/domain/table/region.h"

#include <QList>
#include <QString>

#include <variant>

namespace brevane {

struct InitRegionState
{
    QList<Region> regions;
    QString selectedRegion;
    QString selectedType;
    bool operator==(const InitRegionState &) const = default;
};
struct LoadedRegionState
{
    QList<Region> regions;
    QString selectedRegion;
    QString selectedType; // always empty
    bool operator==(const LoadedRegionState &) const = default;
};

using RegionState = std::variant<InitRegionState, LoadedRegionState>;

} // namespace brevane

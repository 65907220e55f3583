/*
 * Defines the two states of the region selector, before and after the regions are loaded; both
 * compare by all their fields, so a different selection alone makes two states differ.
 */
#pragma once

#include "app/domain/table/region.h"

#include <QList>
#include <QString>

#include "app/bloc/one_of.h"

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

using RegionState = OneOf<InitRegionState, LoadedRegionState>;

} // namespace brevane

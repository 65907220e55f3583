#pragma once

#include "app/domain/table/region.h"

#include <QList>

#include <variant>

namespace brevane {

// Every state carries the list of regions, empty except in RegionFetchSuccess.
struct CatalogInitial
{
    QList<Region> regions;
    bool operator==(const CatalogInitial &) const = default;
};
struct CatalogFetching
{
    QList<Region> regions;
    bool operator==(const CatalogFetching &) const = default;
};
struct RegionFetchSuccess
{
    QList<Region> regions;
    bool operator==(const RegionFetchSuccess &) const = default;
};
struct RegionFetchFailure
{
    QList<Region> regions;
    bool operator==(const RegionFetchFailure &) const = default;
};

using CatalogState =
    std::variant<CatalogInitial, CatalogFetching, RegionFetchSuccess, RegionFetchFailure>;

// The regions a catalog state carries.
inline const QList<Region> &regionsOf(const CatalogState &state)
{
    return std::visit([](const auto &s) -> const QList<Region> & { return s.regions; }, state);
}

} // namespace brevane

#pragma once

#include "app/domain/reservation/reservation.h"

#include <QList>

#include <variant>

namespace brevane {

struct TablecheckInitial
{
    bool operator==(const TablecheckInitial &) const = default;
};
struct STablecheckLoading
{
    bool operator==(const STablecheckLoading &) const = default;
};
// The reservations to show: the whole fetched list, or the part the status filter keeps.
struct STablecheckLoaded
{
    QList<Reservation> reservations;
    bool operator==(const STablecheckLoaded &) const = default;
};

using TablecheckState = std::variant<TablecheckInitial, STablecheckLoading, STablecheckLoaded>;

} // namespace brevane

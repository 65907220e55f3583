#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/reservation/reservation.h"

#include <QList>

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
    // The last search failed: the list is empty for that, not for a day without reservations.
    bool readFailed = false;
    bool operator==(const STablecheckLoaded &) const = default;
};

using TablecheckState = OneOf<TablecheckInitial, STablecheckLoading, STablecheckLoaded>;

} // namespace brevane

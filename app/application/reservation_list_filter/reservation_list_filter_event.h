#pragma once

#include <QStringList>

#include "app/bloc/one_of.h"

namespace brevane {

// The statuses chosen in the reservation filter dialog ("all" for every status).
struct EReservationListFilterAdd
{
    QStringList statuses;
    bool operator==(const EReservationListFilterAdd &) const = default;
};

using ReservationListFilterEvent = OneOf<EReservationListFilterAdd>;

} // namespace brevane

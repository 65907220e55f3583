#pragma once

#include <QStringList>

#include <variant>

namespace brevane {

// The statuses chosen in the reservation filter dialog ("all" for every status).
struct EReservationListFilterAdd
{
    QStringList statuses;
    bool operator==(const EReservationListFilterAdd &) const = default;
};

using ReservationListFilterEvent = std::variant<EReservationListFilterAdd>;

} // namespace brevane

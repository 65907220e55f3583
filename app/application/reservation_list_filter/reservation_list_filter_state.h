#pragma once

#include <QStringList>

#include "app/bloc/one_of.h"

namespace brevane {

// Nothing chosen yet: an empty selection.
struct ReservationListFilterInitial
{
    QStringList statuses;
    bool operator==(const ReservationListFilterInitial &) const = default;
};
struct ReservationListFilterLoaded
{
    QStringList statuses;
    bool operator==(const ReservationListFilterLoaded &) const = default;
};

using ReservationListFilterState = OneOf<ReservationListFilterInitial, ReservationListFilterLoaded>;

// The chosen statuses of a filter state.
inline const QStringList &statusesOf(const ReservationListFilterState &state)
{
    return visit([](const auto &s) -> const QStringList & { return s.statuses; }, state);
}

} // namespace brevane

#pragma once

#include "app/bloc/one_of.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace brevane {

// Fetches the day's reservations around now: `beforeMinus` minutes before and `afterMinus`
// minutes after, leaving out `withoutStatus` when given.
struct ETablecheckGet
{
    std::optional<QString> withoutStatus;
    qint64 beforeMinus = 0;
    qint64 afterMinus = 0;
    bool operator==(const ETablecheckGet &) const = default;
};
// Shows only the fetched reservations of these statuses ("all": every status; empty: no filter).
struct ETablecheckListFilter
{
    QStringList statuses;
    bool operator==(const ETablecheckListFilter &) const = default;
};
// Clears the shown list.
struct FilterByInputEvent
{
    bool operator==(const FilterByInputEvent &) const = default;
};

using TablecheckEvent = OneOf<ETablecheckGet, ETablecheckListFilter, FilterByInputEvent>;

} // namespace brevane

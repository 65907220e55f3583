#pragma once

#include "app/domain/table/time_table.h"

#include <QList>

#include "app/bloc/one_of.h"

namespace brevane {

// Time bands have no value equality of their own; two lists are the same when every band reads
// the same.
bool sameTimeTables(const QList<TimeTable> &a, const QList<TimeTable> &b);

struct InitTimeTableState
{
    QList<TimeTable> timeTables;
    bool operator==(const InitTimeTableState &o) const
    {
        return sameTimeTables(timeTables, o.timeTables);
    }
};
struct LoadedTimeTableState
{
    QList<TimeTable> timeTables;
    bool operator==(const LoadedTimeTableState &o) const
    {
        return sameTimeTables(timeTables, o.timeTables);
    }
};

using TimeTableState = OneOf<InitTimeTableState, LoadedTimeTableState>;

} // namespace brevane

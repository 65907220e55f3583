#pragma once

#include "app/application/time_table/time_table_event.h"
#include "app/application/time_table/time_table_state.h"
#include "app/bloc/bloc.h"

namespace brevane {

// The store's time bands for the daily report. A failed load leaves the holder where it was (the
// REST client has shown the alert).
class TimeTableBloc : public Bloc<TimeTableEvent, TimeTableState>
{
public:
    explicit TimeTableBloc(QObject *parent = nullptr);
};

} // namespace brevane

#pragma once

#include "app/application/table_without_area/table_without_area_event.h"
#include "app/application/table_without_area/table_without_area_state.h"
#include "app/bloc/bloc.h"

namespace brevane {

// Every table of the store, not grouped by area, for the kitchen-notification set-up. It loads
// as soon as it is created, and again on each fetch event.
class TableWithoutAreaBloc : public Bloc<TableWithoutAreaEvent, TableWithoutAreaState>
{
public:
    explicit TableWithoutAreaBloc(QObject *parent = nullptr);

private:
    QCoro::Task<> load(Emitter &emit);
};

} // namespace brevane

#pragma once

#include "app/application/reservation_list_filter/reservation_list_filter_event.h"
#include "app/application/reservation_list_filter/reservation_list_filter_state.h"
#include "app/bloc/bloc.h"

namespace brevane {

// The reservation statuses chosen in the reservation screen's filter dialog; the screen hands
// them to the reservation list holder.
class ReservationListFilterBloc
    : public Bloc<ReservationListFilterEvent, ReservationListFilterState>
{
public:
    explicit ReservationListFilterBloc(QObject *parent = nullptr);
};

} // namespace brevane

/*
 * Holds the statuses last chosen: each add event replaces the whole selection, so an event with an
 * empty list clears it.
 */
#include "app/application/reservation_list_filter/reservation_list_filter_bloc.h"

namespace brevane {

ReservationListFilterBloc::ReservationListFilterBloc(QObject *parent)
    : Bloc(ReservationListFilterInitial{}, parent)
{
    on<EReservationListFilterAdd>(
        [](const EReservationListFilterAdd &event, Emitter &emit) -> QCoro::Task<> {
            emit(ReservationListFilterLoaded{event.statuses});
            co_return;
        });
}

} // namespace brevane

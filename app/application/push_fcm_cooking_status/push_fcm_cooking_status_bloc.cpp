/*
 * Counts shown cooking-status pushes: each event emits a state one higher than the last.
 */
#include "app/application/push_fcm_cooking_status/push_fcm_cooking_status_bloc.h"

namespace brevane {

PushFcmCookingStatusBloc::PushFcmCookingStatusBloc(QObject *parent)
    : Bloc(PushFcmCookingStatusInitial{}, parent)
{
    on<EPushFcmCookingStatusReceive>(
        [this](const EPushFcmCookingStatusReceive &, Emitter &emit) -> QCoro::Task<> {
            emit(SPushFcmCookingStatusReceive{counter() + 1});
            co_return;
        });
}

qint64 PushFcmCookingStatusBloc::counter() const
{
    // The state holds the count, so the initial state gives 0 and the first push 1.
    const auto *received = get_if<SPushFcmCookingStatusReceive>(&state());
    return received ? received->counter : 0;
}

} // namespace brevane

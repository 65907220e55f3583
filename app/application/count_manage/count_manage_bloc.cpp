/*
 * Keeps the running tap count entirely in the emitted state, so the handler reads the previous tap
 * from there.
 */
#include "app/application/count_manage/count_manage_bloc.h"

#include "app/core/clock.h"

namespace brevane {

CountManageBloc::CountManageBloc(QObject *parent) : Bloc(CountManageInitial{}, parent)
{
    on<ECountManageIncreate>([](const ECountManageIncreate &, Emitter &emit) -> QCoro::Task<> {
        const QDateTime now = Clock::instance().now();
        int count = 1;
        if (const auto *previous = get_if<CountManageUpdated>(&emit.state())) {
            // The gap runs from the previous tap: taps at 0, 1500 and 3000 ms give 1, 2, 3, but a
            // gap of exactly 2000 ms gives 1.
            if (previous->lastTap.msecsTo(now) < kWindowMs)
                count = previous->count + 1;
        }
        emit(CountManageUpdated{count, now});
        co_return;
    });
}

} // namespace brevane

/*
 * Flips the sold-out mode on each press and emits the state matching the new value; the unpressed
 * start state agrees with the flag's initial false.
 */
#include "app/application/order_action_button/order_action_button_bloc.h"

namespace brevane {

OrderActionButtonBloc::OrderActionButtonBloc(QObject *parent)
    : Bloc(SoldOutButtonUnPressed{}, parent)
{
    on<SoldOutButtonPress>([this](const SoldOutButtonPress &, Emitter &emit) -> QCoro::Task<> {
        m_soldOutMode = !m_soldOutMode;
        if (m_soldOutMode)
            emit(SoldOutButtonPressed{});
        else
            emit(SoldOutButtonUnPressed{});
        co_return;
    });
}

} // namespace brevane

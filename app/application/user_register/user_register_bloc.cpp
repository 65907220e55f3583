/*
 * Answers its single event type with one fixed state, awaiting nothing.
 */
#include "app/application/user_register/user_register_bloc.h"

namespace brevane {

UserRegisterBloc::UserRegisterBloc(QObject *parent) : Bloc(UserRegisterInitial{}, parent)
{
    on<EUserRegisterShowDialog>(
        [](const EUserRegisterShowDialog &, Emitter &emit) -> QCoro::Task<> {
            emit(SUserRegisterLoaded{});
            // With no co_await here, this makes the lambda a coroutine.
            co_return;
        });
}

} // namespace brevane

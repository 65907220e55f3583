/*
 * Turns a load request into a loading state, then either the staff fetched from the repository or
 * a failure state.
 */
#include "app/application/user/user_bloc.h"
#include "app/application/application_log.h"

#include <QDebug>

namespace brevane {

using namespace user_list;

UserBloc::UserBloc(QObject *parent) : Bloc(UserInitial{}, parent)
{
    on<LoadEvent>([this](const LoadEvent &, Emitter &emit) -> QCoro::Task<> {
        emit(LoadingState{});
        try {
            QList<User> users = co_await m_repository.fetchAll();
            emit(LoadedState{std::move(users)});
        } catch (const std::exception &e) {
            // Were the exception to escape, only the observer would hear of it and the state would
            // stay LoadingState.
            qCWarning(lcApplication).noquote() << "Staff list not readable:" << e.what();
            emit(LoadFailedState{});
        }
    });
}

} // namespace brevane

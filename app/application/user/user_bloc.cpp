#include "app/application/user/user_bloc.h"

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
            qWarning().noquote() << "Staff list not readable:" << e.what();
            emit(LoadFailedState{});
        }
    });
}

} // namespace brevane

/*
 * Reads the system variables on request and publishes them through the state, whose kinds all
 * carry a list. The list is empty while a fetch runs, a repeated one included; a failure is only
 * logged.
 */
#include "app/application/system_variable/system_variable_bloc.h"
#include "app/application/application_log.h"

#include "app/repositories/system_variable_repository.h"

#include <QDebug>

namespace brevane {

SystemVariableBloc::SystemVariableBloc(QObject *parent) : Bloc(SystemVariableInitial{}, parent)
{
    on<FetchSystemVariable>([](const FetchSystemVariable &, Emitter &emit) -> QCoro::Task<> {
        emit(SystemVariableFetching{});
        QList<SystemVariable> variables;
        const SystemVariableRepository repository;
        try {
            variables = co_await repository.getSystemVariable();
        } catch (const std::exception &e) {
            qCWarning(lcApplication).noquote() << "system variables: fetch failed:" << e.what();
            co_return;
        }
        emit(SystemVariableFetchSuccess{variables});
    });
}

const QList<SystemVariable> &SystemVariableBloc::variables() const
{
    // The spelled-out return type matters: plain deduction would copy the list and leave the
    // caller a dangling reference.
    return visit([](const auto &s) -> const QList<SystemVariable> & { return s.variables; },
                 state());
}

} // namespace brevane

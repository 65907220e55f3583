#include "app/application/table_without_area/table_without_area_bloc.h"

#include "app/repositories/table_repository.h"

namespace brevane {

TableWithoutAreaBloc::TableWithoutAreaBloc(QObject *parent)
    : Bloc(TableWithoutAreaInitial{}, parent)
{
    on<ETableWithoutAreaFetch>([](const ETableWithoutAreaFetch &, Emitter &emit) -> QCoro::Task<> {
        TableRepository repository;
        // A failed request answers an empty list: the set-up then shows no tables.
        emit(STableWithoutAreaLoaded{co_await repository.fetchAll(false)});
    });
    add(ETableWithoutAreaFetch{});
}

} // namespace brevane

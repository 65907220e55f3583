#include "app/application/table_without_area/table_without_area_bloc.h"

#include "app/repositories/table_repository.h"

namespace brevane {

TableWithoutAreaBloc::TableWithoutAreaBloc(QObject *parent)
    : Bloc(TableWithoutAreaInitial{}, parent)
{
    on<ETableWithoutAreaFetch>(
        [this](const ETableWithoutAreaFetch &, Emitter &emit) { return load(emit); });
    add(ETableWithoutAreaFetch{});
}

QCoro::Task<> TableWithoutAreaBloc::load(Emitter &emit)
{
    TableRepository repository;
    // A failed request answers an empty list: the set-up then shows no tables.
    const QList<Table> tables = co_await repository.fetchAll(false);
    emit(STableWithoutAreaLoaded{tables});
}

} // namespace brevane

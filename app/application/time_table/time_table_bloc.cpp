/*
 * Answers the load event with the bands read from the catalog repository, and supplies the list
 * comparison that the states use for their equality. The bands are compared through their JSON
 * form, position by position.
 */
#include "app/application/time_table/time_table_bloc.h"
#include "app/application/application_log.h"

#include "app/network/api_exception.h"
#include "app/repositories/catalog_repositoty.h"

namespace brevane {

bool sameTimeTables(const QList<TimeTable> &a, const QList<TimeTable> &b)
{
    // Must come first: the loop uses the positions of the first list to index the second, which
    // could be shorter.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].toJson() != b[i].toJson())
            return false;
    }
    return true;
}

TimeTableBloc::TimeTableBloc(QObject *parent) : Bloc(InitTimeTableState{}, parent)
{
    on<LoadTimeTableEvent>([](const LoadTimeTableEvent &, Emitter &emit) -> QCoro::Task<> {
        CatalogRepositoty repository;
        QList<TimeTable> bands;
        try {
            bands = co_await repository.getListTimeTable();
        } catch (const ApiException &error) {
            qCDebug(lcApplication).noquote() << "Exception" << error.what();
            co_return;
        }
        emit(LoadedTimeTableState{bands});
    });
}

} // namespace brevane

#include "app/application/catalog/catalog_bloc.h"
#include "app/application/application_log.h"

#include "app/repositories/catalog_repositoty.h"

#include <QDebug>

namespace brevane {

CatalogBloc::CatalogBloc(QObject *parent) : Bloc(CatalogInitial{}, parent)
{
    on<GetListRegionRequested>(
        [this](const GetListRegionRequested &, Emitter &emit) { return getListRegion(emit); });
}

QCoro::Task<> CatalogBloc::getListRegion(Emitter &emit)
{
    // One load at a time: a second request while the first is out is ignored.
    if (std::holds_alternative<CatalogFetching>(state()))
        co_return;
    emit(CatalogFetching{});
    try {
        CatalogRepositoty repository;
        QList<Region> regions = co_await repository.getListRegion();
        if (emit.isDone())
            co_return;
        m_regions = regions;
        emit(RegionFetchSuccess{std::move(regions)});
    } catch (const std::exception &e) {
        qCDebug(lcApplication).noquote() << "Exception" << e.what();
        emit(RegionFetchFailure{});
    }
}

} // namespace brevane

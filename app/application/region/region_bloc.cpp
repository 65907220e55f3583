/*
 * Loads the guest regions and remembers which one is chosen. The holder has no fields of its own:
 * the list lives in the loaded state, and a new choice builds the next state from the current one.
 */
#include "app/application/region/region_bloc.h"
#include "app/application/application_log.h"

#include "app/network/api_exception.h"
#include "app/repositories/catalog_repositoty.h"

namespace brevane {

RegionBloc::RegionBloc(QObject *parent) : Bloc(InitRegionState{}, parent)
{
    on<LoadRegionEvent>([](const LoadRegionEvent &e, Emitter &emit) -> QCoro::Task<> {
        // Copied before the first suspension, so the code used after the request does not depend
        // on the event reference.
        const QString code = e.regionCode;
        CatalogRepositoty repository;
        QList<Region> regions;
        try {
            regions = co_await repository.getListRegion();
        } catch (const ApiException &error) {
            qCDebug(lcApplication).noquote() << "Exception" << error.what();
            co_return;
        }
        emit(LoadedRegionState{regions, code, QString()});
    });
    on<ChangeSelectRegionEvent>(
        [](const ChangeSelectRegionEvent &e, Emitter &emit) -> QCoro::Task<> {
            const auto *loaded = get_if<LoadedRegionState>(&emit.state());
            if (!loaded)
                co_return;
            // The new state is built complete, with its own copy of the regions, before it
            // replaces the one `loaded` points into.
            emit(LoadedRegionState{loaded->regions, e.regionCode, QString()});
        });
    on<ChangeSelectTypeEvent>(
        [](const ChangeSelectTypeEvent &, Emitter &) -> QCoro::Task<> { co_return; });
}

} // namespace brevane

#pragma once

#include "app/application/catalog/catalog_event.h"
#include "app/application/catalog/catalog_state.h"
#include "app/bloc/bloc.h"

namespace brevane {

// The catalog state holder of a screen or dialog. Each screen that shows catalog data creates its
// own. It loads the store's guest regions for the guest-information dialogs.
class CatalogBloc : public Bloc<CatalogEvent, CatalogState>
{
public:
    explicit CatalogBloc(QObject *parent = nullptr);

    const QList<Region> &regions() const { return m_regions; }

private:
    QCoro::Task<> getListRegion(Emitter &emit);

    QList<Region> m_regions;
};

} // namespace brevane

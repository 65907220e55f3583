#pragma once

#include "app/domain/table/region.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>

#include <qcoro/qcorotask.h>

namespace brevane {

// The catalog service of the store server.
class CatalogRepositoty : public BasePosRepository
{
public:
    // GET /pos/guest/: the guest regions under "result", in the server's order. A failed request
    // is raised to the caller after the REST client has shown it, and so is a reply that is not
    // a list of regions.
    QCoro::Task<QList<Region>> getListRegion();
};

} // namespace brevane

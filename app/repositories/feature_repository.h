#pragma once

#include "app/domain/reference/app_feature.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>

#include <qcoro/qcorotask.h>

namespace brevane {

// The store's feature switches.
class FeatureRepository : public BasePosRepository
{
public:
    // GET /pos/features/ with the store code and is_active=true. Nothing is caught: a failed
    // request, a reply that is not a list or an element that does not decode fails the call.
    QCoro::Task<QList<AppFeature>> getAllActiveAppFeature() const;
};

} // namespace brevane

#pragma once

#include "app/domain/reference/system_variable.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>

#include <qcoro/qcorotask.h>

namespace brevane {

// The system variables of this POS terminal.
class SystemVariableRepository : public BasePosRepository
{
public:
    // GET /pos/system-variable/ with posno. Nothing is caught: a failed request, a reply that is
    // not a list or an element that does not decode fails the call.
    QCoro::Task<QList<SystemVariable>> getSystemVariable() const;
};

} // namespace brevane

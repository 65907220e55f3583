#pragma once

#include "app/domain/reference/currency.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>

#include <qcoro/qcorotask.h>

namespace brevane {

// The currencies the store server knows, for the currency settings.
class CurrencyRepository : public BasePosRepository
{
public:
    // GET /pos/currency/: every currency in the server's order. Each entry needs its code, its
    // decimal digits and its unit; a reply that is not such a list (an empty body included)
    // throws DecodeError. A failed request is raised after the REST client has shown it.
    QCoro::Task<QList<Currency>> getCurrencies();
};

} // namespace brevane

#pragma once

#include "app/domain/customer/payment_history.h"
#include "app/repositories/base_repository/base_pos_repository.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace brevane {

// The payment service of the store server.
class PaymentRepository : public BasePosRepository
{
public:
    // GET /pos/customer/{key}/history/ with user_isnull true: the bills the customer paid, under
    // "history" on status 200 (empty when absent), empty on another success status. A failed
    // request is raised to the caller after the REST client has shown it.
    QCoro::Task<QList<PaymentHistory>> getCustomerHistory(QString key);
};

} // namespace brevane

#pragma once

#include "app/domain/order/order.h"

#include <qcoro/qcorotask.h>

namespace brevane {

// The order being settled as the server holds it now, its lines merged, fetched under the busy
// overlay. The payment and check-bill screens settle a single order from this copy, not from the
// one they were opened with. Throws what the REST client throws.
QCoro::Task<Order> reloadSettlingOrder(Order order);

} // namespace brevane

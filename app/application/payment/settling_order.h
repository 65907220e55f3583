#pragma once

#include "app/domain/order/order.h"
#include "app/domain/pos.h"
#include "app/domain/reference/app_feature.h"
#include "app/domain/user.h"
#include "app/printing/printer_model.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The order being settled as the server holds it now, its lines merged, fetched under the busy
// overlay. The payment and check-bill screens settle a single order from this copy, not from the
// one they were opened with. Throws what the REST client throws, and a DecodeError for an order
// that came but does not decode, told once as "The order could not be read.".
QCoro::Task<Order> reloadSettlingOrder(Order order);

// Checks the printer and prints the check the guests look at before paying. Meant to be started
// and left to run after the handler that started it has returned, so it works on copies and the
// holder may close meanwhile; the check and the printing report their own problems, and what
// they throw is logged here.
QCoro::Task<> printSettlingOrderCheck(Order order, Pos pos, std::optional<User> user,
                                      QList<AppFeature> features, PrinterSettings printer);

} // namespace brevane

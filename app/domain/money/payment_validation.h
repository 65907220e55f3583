#pragma once

#include <QString>

namespace brevane {

struct Order;

// The last check of a payment before the payment or check-bill screen sends it. `remaining` is
// the amount still to pay as the screen shows it. Answers "" when the payment may go, else the
// translation key of the reason ("clientError.unpaidWithNoTipError", "clientError.notEnoughMoney",
// "clientError.invalidCredit", "clientError.paymentFailure"). A tip is entered as a cash tip;
// when the cash received cannot hold it, the check moves it to the card here, on the order.
// Nothing is rounded.
QString validatePaymentRequest(double remaining, Order &order);

} // namespace brevane

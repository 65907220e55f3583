#pragma once

#include "app/domain/order/order.h"

#include <QList>

#include <optional>

namespace brevane {

// Payments whose request never told the till what the server made of it (the reply was lost or
// could not be read), kept by order for the life of the process. Whatever screen comes back to
// such an order reads the server first: it finishes the payment the server recorded (receipt,
// drawer) instead of paying again, and forgets it once the server's answer is known.
class UnsettledPayments
{
public:
    // The bills exactly as they were sent.
    static void remember(const QList<Order> &bills);
    // The bills sent for `order`, if its payment's outcome is still unknown.
    static std::optional<QList<Order>> of(const Order &order);
    static void forget(const Order &order);
};

} // namespace brevane

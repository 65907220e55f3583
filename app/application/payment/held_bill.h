#pragma once

#include "app/domain/order/order.h"

#include <QList>

namespace brevane {

// The bills on a payment screen against the order the server holds now: another terminal may
// have added or reduced lines since the screen read it.

// True when the bills together sell exactly the server's lines: each product (with its half flag,
// tax type, price and topping lines) in the same total quantity. The bills of a split share the
// order's lines, so they are counted together.
bool billsMatchHeldOrder(const QList<Order> &bills, const Order &held);

// Brings the bills to the server's lines. A single bill takes the server's lines, keeping its own
// line where the server holds it unchanged (with its item discounts). The bills of a split put the
// difference on the last bill, the one the rest of the order stays on. False, changing nothing,
// when the last bill of a split cannot take it (fewer of a product than the server took away).
bool takeHeldLines(QList<Order> &bills, const Order &held);

// The positions of the bills of each order among `bills`, orders in the order of their first bill
// (the bills of a split share one order; bills of several orders may be paid together).
QList<QList<qsizetype>> billsByOrder(const QList<Order> &bills);

} // namespace brevane

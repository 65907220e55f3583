#pragma once

#include "app/domain/order/order.h"

namespace brevane::order_summary {

// The order as the check and the check bill show it: every reduction netted against the line it
// reduces, lines of one product and the same toppings folded into one, and lines left with
// nothing dropped. Works on a copy (through the order's JSON form) and returns it; the order
// itself is not touched. A reduction larger than its line leaves that line negative. A reduction
// that reduces no line of the order is left out, unless `keepUnmatched` (the check before a
// send), where it stays as the negative quantity it is.
Order summarise(const Order &order, bool keepUnmatched = false);

// Lines grouped for the summary by their combined menu code: a line whose code a group already
// has is folded into it when both are the same product (through their topping lines when both
// carry at least two); any other line starts a group of its own.
QList<OrderItem> findItemsDuplicate(QList<OrderItem> lines);

// False when a line, one of its topping lines or one of theirs (three levels) has a negative
// quantity; the topping lines of a line are looked at only when it has at least two.
bool balanceQuantity(const Order &order);

} // namespace brevane::order_summary

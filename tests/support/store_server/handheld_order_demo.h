#pragma once

#include "app/core/json_support.h"

namespace brevane::test {

class StoreServer;

// An order as a handheld finds it halfway through a meal, on table H01 of the business day:
// two beef phos sent and one of them taken back again (a reduction line with its reason), an iced
// tea sent on hold (the kitchen has not printed it) at the reduced tax rate, and a chicken pho
// with toppings two levels deep (an extra beef with its cut and sauce, and an egg). Returns the
// order as the server holds it; its sequence is the next of the day.
Json addHandheldDetailOrder(StoreServer &server);

// An order on table H03 whose table name is the shared-seating one ("SHARING_TABLE"), for three
// guests, without a customer of its own but opened from the reservation of Hana Sato (the demo's
// first reservation), whose reservation-service customer is known. Returns the order.
Json addHandheldSharedTableOrder(StoreServer &server);

// The half-eaten order of addHandheldDetailOrder after its bill was checked (status "CheckBill"):
// lines at two tax rates (10% and 8%), the happy-hour discount of 10% on the bill, the 5% service
// charge, and tips of 10,000 in cash and 5,000 by card. Returns the order.
Json addHandheldCheckBillOrder(StoreServer &server);

// An order on table H02 for two guests that has no lines yet. Returns the order.
Json addHandheldEmptyOrder(StoreServer &server);

// Another terminal's line of one Bun cha sent to `order`, filed as a turn of its own.
void addOtherTerminalsLine(Json &order);

} // namespace brevane::test

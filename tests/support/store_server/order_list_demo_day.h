#pragma once

namespace brevane::test {

class StoreServer;

// Adds to the demo day an order in each further state the order list shows: a bill check, a
// printed check, a checked order, a kept one, reservations linked plainly and in conflict, a
// joined pair, an order of an outside ordering party, one whose guest count is -1 and one with
// no guests (sequences 5 to 15, tables X5 to X15), the paid order under the POS of its receipt,
// and the owner S09 (level 99, password 9999) who may join orders.
void addOrderListDemoDay(StoreServer &server);

} // namespace brevane::test

#pragma once

#include <QDate>

namespace brevane::test {

class StoreServer;

// The business day the demo restaurant's seed folder was written for.
inline const QDate kDemoSeedDay{2026, 1, 15};

// Puts the demo restaurant on the day `today`, as a store server would stand on a morning of
// trading: every date of its documents moves by the days from the seed's day to `today` (orders,
// receipts, reservations and the currency rate's validity keep their places around the day), the
// second POS has traded since the morning, and the primary POS 01 is settled and closed, ready to
// open `today` (its record's open date is the day it opens next).
void moveDemoDayTo(StoreServer &server, const QDate &today);

// The demo restaurant as the demo program serves it: the seed folder's documents with an order in
// each state the order list shows and the owner account (addOrderListDemoDay), moved to `today`.
void serveDemoRestaurantOn(StoreServer &server, const QDate &today);

// The demo's check bill of Terrace 3 (POS 02's order) printed on POS 01 instead, for the tests of
// a receipt list that holds a check waiting for its payment.
void printDemoCheckBillOnPosOne(StoreServer &server);

// The demo's egg coffee (D103), which its inventory holds sold out for good, back on sale as a
// restock leaves it: its inventory row is gone.
void putDemoEggCoffeeBackOnSale(StoreServer &server);

} // namespace brevane::test

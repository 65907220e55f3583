#pragma once

#include "app/domain/order/order.h"

#include <QList>
#include <QPair>
#include <QString>

namespace brevane::money {

// The tax of a computed bill by rate text, in the order of its tax list: the tax added on top of
// prices (the tax list's amount) plus the tax held in the prices of its lines and topping lines
// at that rate. A rate met only in prices that hold their tax follows the tax list's rates. This
// is the figure the store keeps on the receipt; screens and printouts show it alike.
QList<QPair<QString, double>> billTaxes(const Order &order, int decimalPlaces);

// The sum of billTaxes over every rate.
double billTaxTotal(const Order &order, int decimalPlaces);

} // namespace brevane::money

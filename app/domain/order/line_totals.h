#pragma once

#include "app/domain/order/order_item.h"

namespace brevane {

// A line's totals are its unit prices times its quantity. Every quantity change of a line or of a
// topping line ends here, so the totals the service charge is taken from never lag behind the
// quantity.
inline void setTotalsFromQuantity(OrderItem &line)
{
    const double q = static_cast<double>(line.quantity);
    line.totalPrice = line.price * q;
    line.totalPriceExcludeVat = line.priceExcludeVat * q;
}

} // namespace brevane

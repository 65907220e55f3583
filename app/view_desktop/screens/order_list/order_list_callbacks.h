#pragma once

#include "app/domain/order_list/order_header.h"

#include <functional>

namespace brevane {

// What the order list screen does for the taps of its grid of orders.
struct OrderListCallbacks
{
    std::function<void(const OrderHeader &)> onTapRow; // the row and its detail button
    std::function<void(const OrderHeader &)> onDelete;
    std::function<void(const OrderHeader &)> onRelease;
    std::function<void(int)> onTickedCount;
    std::function<void(const OrderHeader &)> onOpen;
    std::function<void()> onRefresh;
};

} // namespace brevane

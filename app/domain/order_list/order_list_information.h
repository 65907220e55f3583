#pragma once

#include "app/domain/order_list/order_header.h"

#include <QList>

namespace brevane {

// The day's order list: one header per order and three day totals. No field takes part in its
// equality: any two lists compare equal.
struct OrderListInformation
{
    QList<OrderHeader> orderList;
    double orderTotal = 0.0;
    double netSales = 0.0;
    double flashTotal = 0.0;

    static OrderListInformation fromJson(const Json &j);
    Json toJson() const;

    bool operator==(const OrderListInformation &other) const;
};

size_t qHash(const OrderListInformation &r, size_t seed = 0);

} // namespace brevane

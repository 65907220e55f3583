/*
 * Maps the day's order list and its three totals to the JSON names used for both reading and
 * writing them.
 */
#include "app/domain/order_list/order_list_information.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD(OrderListInformation, field(&OrderListInformation::orderList, "order_list"),
               field(&OrderListInformation::orderTotal, "order_total"),
               field(&OrderListInformation::netSales, "net_sales"),
               field(&OrderListInformation::flashTotal, "flash_total"))

} // namespace brevane

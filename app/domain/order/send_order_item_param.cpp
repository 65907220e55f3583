#include "app/domain/order/send_order_item_param.h"

#include "app/domain/order/kitchen_send.h"
#include "app/domain/order/order.h"
#include "app/domain/order/order_sequence.h"

namespace brevane {

SendOrderItemParam SendOrderItemParam::fromOrder(const Order &order)
{
    SendOrderItemParam param;
    param.storeCode = order.storeId;
    param.openDate = order.openDate;
    param.orderCode = orderSequenceNumber(order.orderCode).value_or(0);
    param.regionCode = order.regionCode;
    param.tableId = order.tableId;
    param.guest = order.guest;
    param.primaryPosCode = order.primaryPosId;
    // Lines typed on the handheld and not sent yet are not the server's.
    param.lastTurnHeld = lastOrderTurn(order);
    return param;
}

} // namespace brevane

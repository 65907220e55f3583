/*
 * Turns a loaded order into the key that later screens carry, with the receipt key built on top of
 * the plain order key.
 */
#include "app/domain/order/order_key.h"

#include "app/domain/order/order.h"
#include "app/domain/order/order_sequence.h"

namespace brevane {

OrderKey OrderKey::fromOrder(const Order &order)
{
    OrderKey key;
    key.storeCode = order.storeId;
    key.tableCode = order.tableId;
    key.tableName = order.tableName;
    key.openDate = order.openDate;
    // A sequence held as 12 or as the text "12" gives the same key.
    key.orderCode = orderSequenceNumber(order.orderCode).value_or(0);
    return key;
}

OrderKey OrderKey::ofReceipt(const Order &order, QString posId, qint64 checkNumber)
{
    OrderKey key = fromOrder(order);
    key.posId = std::move(posId);
    key.checkNumber = checkNumber;
    return key;
}

} // namespace brevane

/*
 * Recalculates the order in place, then copies its amounts, so later changes to the order stay
 * unseen until the next recompute.
 */
#include "app/application/payment/settling_bill.h"

namespace brevane {

void BillAmounts::recompute(Order &order, int decimalPlaces)
{
    order.estimatePro(decimalPlaces);
    subTotal = order.subTotalAmount;
    total = order.totalAmount;
    tip = order.cashTip + order.creditTip;
    due = order.due;
    change = order.change;
    cashReceived = order.cashReceived;
}

} // namespace brevane

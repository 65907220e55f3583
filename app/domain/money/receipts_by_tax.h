#pragma once

#include "app/domain/order/order.h"
#include "app/domain/receipt/receipt.h"

#include <QList>

#include <optional>

namespace brevane {

// What a payment took at the till: the cash handed over, the change given back and the tips.
// Cards, e-money, vouchers and unpaid amounts are the bill's own promotions, which the server
// keeps as they were sent.
struct TakenPayment
{
    double cashReceived = 0;
    double change = 0;
    double cashTip = 0;
    double creditTip = 0;

    // As the server recorded it when its receipt was read back, else as the bill was posted.
    static TakenPayment of(const Order &bill, const std::optional<Receipt> &recorded = {});
};

// The receipts of a paid bill when receipts are split by tax: one order per tax rate of the bill
// (its lines, totals, tax and share of every promotion), each with its share of the cash taken,
// the change and the tips. The shares are cut from the running total of the parts' amounts
// without service charge, so each part gets its fair share within one unit of the last place,
// none is negative, and the parts add up exactly to what was taken: their cash to the cash
// received, their change to the change given.
//
// The parts are finished as they are: a part's cash is one cash row of its share, not the notes
// of the whole bill, so a part printed or computed again never shows cash or change that the
// bill did not take. A bill without any tax rate (no lines) is one receipt, the bill itself.
QList<Order> receiptsByTax(const Order &bill, const TakenPayment &taken, int decimalPlaces);

} // namespace brevane

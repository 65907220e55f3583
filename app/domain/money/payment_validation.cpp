/*
 * Three refusals come before any tip is moved; then a tip larger than the cash received shifts to
 * the card side. The closing sum reads the credit tip after that shift, so the steps cannot swap.
 * The order may already be changed when the last refusal is returned.
 */
#include "app/domain/money/payment_validation.h"

#include "app/domain/order/order.h"

namespace brevane {

QString validatePaymentRequest(double remaining, Order &order)
{
    // An amount left on account cannot carry a tip.
    if (!order.unPaidPromotions().isEmpty() && order.cashTip + order.creditTip > 0)
        return QStringLiteral("clientError.unpaidWithNoTipError");
    if (remaining > 0)
        return QStringLiteral("clientError.notEnoughMoney");
    if (order.isInvalidCredit())
        return QStringLiteral("clientError.invalidCredit");

    const double tips = order.cashTip + order.creditTip;
    if (tips > 0 && tips > order.cashReceived) {
        if (order.credit + order.emoney > tips) {
            // The cards can carry the whole tip.
            order.creditTip = order.cashTip;
            if (order.change > 0)
                order.cashAmount = order.cashReceived - order.change;
            order.cashTip = 0;
        } else {
            // The cash received keeps what it can; the card carries the rest.
            order.creditTip = order.cashTip - order.cashReceived;
            order.cashTip = order.cashReceived;
            // Cash given back as change cannot hold tip, so that much more goes to the card: cash
            // tip 10, cash received 6, change 1 ends as credit tip 5, cash tip 5.
            if (order.change > 0) {
                order.creditTip = order.creditTip + order.change;
                order.cashTip = order.cashReceived - order.change;
            }
        }
    }

    // A non-zero cash amount, including one set above, skips the closing sum.
    if (order.cashAmount != 0)
        return {};
    const double paid = order.credit + order.coupon + order.cashReceived + order.emoney +
                        order.accountReceivable - order.totalAmount - order.creditTip;
    if (paid < 0) {
        order.creditTip = 0;
        return QStringLiteral("clientError.paymentFailure");
    }
    return {};
}

} // namespace brevane

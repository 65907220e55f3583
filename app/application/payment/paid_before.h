#pragma once

#include "app/domain/order/order.h"
#include "app/domain/receipt/receipt.h"

#include <QList>

#include <qcoro/qcorotask.h>

namespace brevane {

// What the order's receipts that still stand paid of it. An order paid in a split has one
// receipt per bill; with one of them recalled the order is open again while the others stand,
// and what is left to pay is the order less their lines and their payments. Both layouts pay
// that rest as a bill of its own: asked for, posted, printed and put in the drawer alone.
struct PaidBefore
{
    // The standing receipts, by check number.
    QList<Receipt> receipts;
    // The order's lines they paid, unit for unit: copies of the order's own lines.
    QList<OrderItem> items;
    // What they took: their totals with tips.
    double total = 0;
    // The guests on them.
    qint64 guests = 0;

    bool isEmpty() const { return receipts.isEmpty(); }

    // Whether `order` is open and shows a payment made before (a payment on it, or the time of
    // one): only then may receipts of it stand beside what is left to pay.
    static bool mayStand(const Order &order);
    // Reads the paid receipts of `order` that stand (every POS they may be filed under, as the
    // settlement gate reads them). Throws what the REST client throws.
    static QCoro::Task<QList<Receipt>> standingReceiptsOf(Order order);

    // Takes off `order` what `standing` paid and returns it: their lines, unit by unit (a line
    // of the same product, price, half flag and toppings gives up the units a receipt holds; a
    // line left with none goes), their promotions (a row of the same kind, name and amount, one
    // for one), and the cash received and tips they hold. What is left is the bill still due;
    // nothing changes without standing receipts. The order keeps its guests: see guestsOfTheRest.
    static PaidBefore takeOff(Order &order, const QList<Receipt> &standing, int decimalDigits);

    // The guests the bill of what is left carries: `order`'s (which counts every bill of its
    // split) less those on the standing receipts, never below none.
    qint64 guestsOfTheRest(const Order &order) const;

    // `bills` of the order with the lines paid before as a bill of their own in front: together
    // they are what the server holds of the order, as the settlement gate compares them.
    QList<Order> withPaidLines(const QList<Order> &bills) const;
};

} // namespace brevane

#pragma once

#include "app/application/payment/order_receipts.h"
#include "app/domain/order/order.h"
#include "app/domain/receipt/receipt.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// What the order's receipts that still stand paid of it. An order paid in a split has one
// receipt per bill; with one of them recalled the order is open again while the others stand,
// and what is left to pay is the order less their lines and their payments. Every path that
// shows, checks, prints or takes payment for an order applies them the same way (`applyTo`), on
// both layouts: that rest is a bill of its own, asked for, posted, printed and put in the drawer
// alone, and the order on the server keeps its lines, guests and payment rows.
struct PaidBefore
{
    // The standing receipts.
    QList<Receipt> receipts;
    // The order's lines they paid, unit for unit: copies of the order's own lines.
    QList<OrderItem> items;
    // What they took: their totals with tips.
    double total = 0;
    // The guests on them.
    qint64 guests = 0;
    // The guests of the bill left where the voided bills it is made of are known.
    std::optional<qint64> restGuests;
    // The till cannot tell which receipts stand: nothing may be taken. `elsewhere` when part of
    // the order was paid on a receipt no list this terminal reads holds (a recall made here saw
    // it, or a payment of that bill is on the order with nothing read standing): only the
    // terminal that took those bills can tell; else a read that failed, or receipts that do not
    // add up to the order, which a later read may tell.
    bool unknown = false;
    bool elsewhere = false;
    // Units of the standing receipts' lines the order does not hold.
    qint64 unmatchedUnits = 0;
    // What was taken off the order, to be put back where the order itself is written: payment
    // rows and the amounts of each kind (cash received and its change, cash kept, tips, card,
    // e-money, vouchers, amounts left unpaid). Cash received is read as the server keeps it on
    // an order and on a receipt: what was handed over, the change beside it.
    struct Taken
    {
        QList<PromotionPtr> rows;
        double cashReceived = 0, change = 0, cashTip = 0, creditTip = 0, cash = 0, credit = 0,
               eMoney = 0, coupon = 0, unpaid = 0;
        void add(const Taken &other);
        void putBack(Order &order) const;
        // The amounts `receipts` hold together (no rows).
        static Taken heldBy(const QList<Receipt> &receipts);
    };
    Taken taken;
    qint64 heldGuests = 0;
    QList<OrderItem> heldItems;

    bool isEmpty() const { return receipts.isEmpty(); }

    // Whether `order` is open and shows a payment made before (a payment on it, or the time of
    // one): only then may receipts of it stand beside what is left to pay.
    static bool mayStand(const Order &order);

    // The one rule. Reads the receipts of `order` (OrderReceipts) where some may stand, and
    // decides (`decide`) what is left to pay. `unknown` when the receipts cannot be told; `order`
    // is then left as read. The REST client has told a failed read.
    static QCoro::Task<PaidBefore> applyTo(Order &order, int decimalDigits);

    // The rule on what was read: `all` the order's receipts, `recalls` those made here. What the
    // standing receipts paid is taken off `order` (`takeOff`), and the payments of voided receipts
    // the order still holds go: they are no money received. Any other payment on the order is
    // a choice for the bill left. Unknown when the standing receipts hold units the order does
    // not, when units a recall saw paid on receipts it could not read are still on the bill, or
    // when, nothing read standing, a payment no voided receipt holds covers less than the bill
    // beside units no voided receipt paid (a bill whose receipt this terminal cannot read).
    static PaidBefore decide(Order &order, const QList<Receipt> &all,
                             const QList<OrderReceipts::Recall> &recalls, int decimalDigits);

    // Takes off `order` what `standing` paid and returns it: their lines, unit by unit (a line
    // of the same product, price, half flag and toppings gives up the units a receipt holds; a
    // line left with none goes), their promotions (a row of the same kind, name and amount, one
    // for one), and the cash, card, e-money, voucher and unpaid amounts and tips they hold. What
    // is left is the bill still due; nothing changes without standing receipts. The order keeps
    // its guests: see guestsOfTheRest.
    static PaidBefore takeOff(Order &order, const QList<Receipt> &standing, int decimalDigits);

    // True when `receipts` together paid exactly `order`'s lines, unit for unit.
    static bool payExactly(const Order &order, const QList<Receipt> &receipts, int decimalDigits);

    // At a recall of `voided`, the units of `order`'s lines that no receipt of `all` (the order's
    // receipts read, `voided` among them) holds: paid on receipts this terminal could not read.
    // Standing receipts, checks waiting and `voided` hold their lines; a receipt voided before
    // does too unless the order was paid again after it. None when the order was open again
    // before this recall (it may have taken new lines since).
    static QList<OrderItem> unseenAtRecall(const Order &order, const QList<Receipt> &all,
                                           const Receipt &voided, int decimalDigits);

    // The guests the bill of what is left carries: those of the voided bills it is made of when
    // they are known, else `order`'s (which counts every bill of its split) less those on the
    // standing receipts, never below none.
    qint64 guestsOfTheRest(const Order &order) const;

    // `bills` of the order with the lines paid before as a bill of their own in front: together
    // they are what the server holds of the order, as the settlement gate compares them.
    QList<Order> withPaidLines(const QList<Order> &bills) const;

    // The order as it is written back to the server from `rest`, the bill left: its lines, its
    // guests, its totals and the standing receipts' payment rows and amounts (cash, cards,
    // e-money, vouchers, unpaid, tips) as the server holds them, with the rest's own choices
    // added. `rest` itself without standing receipts.
    Order onTheServer(const Order &rest, int decimalDigits) const;

    // A payment (cash, card, e-money, voucher, amount left unpaid) among an order's promotions,
    // and among a receipt's rows.
    static bool isPayment(const PromotionPtr &p);
    static bool isPayment(const ReceiptItemDiscount &row);
    // Whether a receipt's `row` is the order's `payment`: its kind, name and amount (within
    // `half` a unit).
    static bool sameRow(const ReceiptItemDiscount &row, const Promotion &payment, double half);

    // The alert for a bill whose standing receipts cannot be told: what will settle it.
    QString alert() const;
    // The alert where a read may tell them.
    static QString unknownMessage();
};

} // namespace brevane

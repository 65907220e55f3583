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
    // Why the till cannot tell what is left to pay. Nothing may be taken then.
    enum class Untold {
        None,
        // A list could not be read: a later read may tell.
        Unread,
        // Units a recall here could not place while a list it knows of was unread: the
        // terminal of that POS (`elsewherePos`) reads its own list and tells.
        Elsewhere,
        // A standing receipt holds units the order does not (a line of its bill changed since).
        StandingChanged,
        // A payment on the order shares something with a voided receipt (one of its rows, or the
        // same cash handed over) without being exactly its payments.
        Unexplained,
        // Units stand on the bill that no receipt read holds, and no recall here placed every
        // unit of the order: a payment on it may be a bill paid where this terminal does not read.
        Unplaced,
    };
    Untold untold = Untold::None;
    bool unknown = false;
    bool elsewhere = false;
    // The POS whose list holds what this terminal could not place, where it is known.
    QString elsewherePos;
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

    // What a manager sees and decides on where no read can tell the bill (`settleable`): every
    // receipt read, the order as read, and the payments on it this terminal cannot place.
    struct OpenPayment
    {
        // The payment row on the order (none for cash handed over, or an amount without a row).
        PromotionPtr row;
        QString kind; // a PaymentType name
        QString name;
        double amount = 0;
    };
    struct Facts
    {
        QList<Receipt> read;
        Order order;
        QList<OpenPayment> payments;
        // Units on the bill no receipt read holds: what a payment marked as paid on another bill
        // paid. None: no payment can be marked so.
        QList<OrderItem> unheld;
        // What was read, so that a manager's choice applies to the same facts only.
        QString key;
    };
    Facts facts;
    // A manager's choice for `facts`: for each of its payments whether it was paid on another
    // bill (it stays on the order, the units no receipt holds come off the bill) or not (it goes).
    struct SettledHere
    {
        QString key;
        QList<bool> paidOnAnotherBill;
        QString staffCode;
        QString staffName;
    };
    // A manager confirmed `choice`: every later read of the same facts, on every settling screen
    // of this terminal, applies it. Kept in memory until the program ends.
    static void settledHere(SettledHere choice);
    static void forgetSettledHere();
    // Whether a manager may settle the bill here: no read can tell it.
    bool settleable() const { return unknown && untold != Untold::Unread; }
    // What is left to pay once a manager settles here with `choice`: `bill` gets the bill, with
    // nothing received; the result is told.
    PaidBefore settle(const SettledHere &choice, Order &bill, int decimalDigits) const;
    // Who settled the bill here and what they chose, once settled.
    QString settledBy;

    bool isEmpty() const { return receipts.isEmpty() && items.isEmpty(); }

    // Whether `order` is open and shows a payment made before (a payment on it, or the time of
    // one): only then may receipts of it stand beside what is left to pay.
    static bool mayStand(const Order &order);
    // Whether `order` holds a payment: a payment row or an amount paid.
    static bool showsPayment(const Order &order);

    // The one rule. Reads the receipts of `order` (OrderReceipts) where some may stand, and
    // decides (`decide`) what is left to pay. `unknown` when the receipts cannot be told; `order`
    // is then left as read. The REST client has told a failed read.
    static QCoro::Task<PaidBefore> applyTo(Order &order, int decimalDigits);

    // The rule on what was read: `all` the order's receipts (standing, checks waiting, voided),
    // `recalls` what the recalls made here read. It tells what is left to pay from these facts
    // alone, never from a clock or the bill's total. What the standing receipts paid is taken off
    // `order` (`takeOff`). Each payment left on it is exactly some voided receipts' payments (it
    // goes: no money received), shares something with a voided receipt without being exactly
    // its (unexplained: untold), or is a choice for the bill left (a card chosen at Print check,
    // cash keyed and saved). Where units stand on the bill that no receipt read holds and no
    // recall here placed every unit of the order, a payment on it may be a bill paid where this
    // terminal does not read: untold. `order` is left as read when untold. `settled`: a
    // manager's choice for the facts read, else the one confirmed for them here (settledHere).
    static PaidBefore decide(Order &order, const QList<Receipt> &all,
                             const QList<OrderReceipts::Recall> &recalls, int decimalDigits,
                             const std::optional<SettledHere> &settled = std::nullopt);

    // Takes off `order` what `standing` paid and returns it: their lines, unit by unit (a line
    // of the same product, price, half flag and toppings gives up the units a receipt holds; a
    // line left with none goes), their promotions (a row of the same kind, name and amount, one
    // for one), and the cash, card, e-money, voucher and unpaid amounts and tips they hold. What
    // is left is the bill still due; nothing changes without standing receipts. The order keeps
    // its guests: see guestsOfTheRest.
    static PaidBefore takeOff(Order &order, const QList<Receipt> &standing, int decimalDigits);

    // True when `receipts` together paid exactly `order`'s lines, unit for unit.
    static bool payExactly(const Order &order, const QList<Receipt> &receipts, int decimalDigits);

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

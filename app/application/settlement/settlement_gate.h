#pragma once

#include "app/domain/order/order.h"
#include "app/domain/receipt/receipt.h"
#include "app/domain/user.h"
#include "app/network/api_client.h"
#include "app/network/api_exception.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace brevane {

// What a post settles or checks.
enum class SettlementKind {
    Payment,          // one bill paid (/pos/table-payment/)
    SplitPayment,     // the bills of a split paid together (/pos/splitbill-payment/)
    BillCheck,        // the bills checked, left unpaid (is_checkbill)
    CheckBillPayment, // one checked bill paid under its check (/pos/submit-checkbill/)
};

// What the server recorded of one bill: its check number and QR text, and for a payment the
// receipt it keeps (amounts, cash, change, tips and staff as recorded).
struct RecordedBill
{
    qint64 checkNumber = 0;
    std::optional<QString> qrString;
    std::optional<Receipt> receipt;
};

// The one way every money path of both layouts settles or checks a bill:
//
// 1. `prepare` reads the order before a post and tells whether the bills are still the order's
//    bills (the one comparison of a bill with the server's order), or the order is paid already.
// 2. `post` keeps what it sends (the kind, the bills, the staff member, the time) before
//    sending it, per order: in this process's record, and in the terminal's local store, its
//    durable copy (a store that cannot be used loses nothing before a restart, and staff are told
//    of each post a restart would lose, naming its table). An answer drops it; while the outcome
//    is unknown (no reply, a reset, a time-out, a server or gateway error, a reply of the wrong
//    shape) or the post was refused because the order is settled already, it stays, across a
//    restart too.
// 3. `resume` is called on every way back to an order (retry, another button, leaving, the next
//    opening of a screen, the floor): it reads the server first and says what it recorded of the
//    stored post, so the caller finishes exactly that (receipt or check from the server's record,
//    the drawer only for cash this till took) and posts nothing again; the caller then `forget`s
//    the record.
// 4. A payment the server holds that is not the one this till posted (other amounts, another
//    staff member, a time before the post left) was taken at another terminal: nothing is
//    printed, no drawer opens, and staff are told so. One with this till's amounts and staff
//    timed after the post's flight is asked about: staff say whether it was taken here.
//
// Used on the UI thread only.
class SettlementGate
{
public:
    // ---- 1. Before a post ----
    enum class Held {
        Same,           // the server holds these bills
        Changed,        // it holds other lines: the bills took them (see `bills`)
        Unsplittable,   // it holds other lines that the bills of the split cannot take
        Paid,           // the order is paid already (at another terminal)
        Unread,         // the read failed and the REST client (or the read) has said so
        UnreadSilently, // the read failed and nothing has said so yet
    };
    struct Reading
    {
        Held held = Held::Same;
        // The bills, brought to the server's lines when Changed; as given otherwise.
        QList<Order> bills;
        // The position of the bill that took the change (Changed).
        qsizetype changedBill = -1;
        // The orders as read, one per order of the bills, in the order of their first bill.
        QList<Order> orders;
    };
    // Reads every order of `bills` (under the busy overlay) and compares: what the bills sell,
    // product by product with its half flag, tax type, price and topping lines, by total
    // quantity (the bills of a split count together).
    static QCoro::Task<Reading> prepare(QList<Order> bills);
    // True when the bills together sell exactly the order's lines.
    static bool sameBill(const QList<Order> &bills, const Order &held);
    // The receipts the server keeps of `order` today (deleted ones left out), by check number,
    // from the lists of every POS a receipt of it may be filed under. Throws when a read fails.
    static QCoro::Task<QList<Receipt>> receiptsOf(Order order);
    // The one message for a changed bill, naming its new total.
    static QString changedMessage(const QString &total);
    // The message for a bill another terminal paid.
    static QString paidElsewhereMessage();
    // The message for a changed split the bills cannot take.
    static QString splitAgainMessage();
    // The alert for a reading that did not find the bills held, `total` naming the new bill's
    // total as shown; none where there is nothing to say or the REST client has said it.
    static std::optional<QString> alertFor(Held held, const QString &total);

    // ---- 2. The post ----
    // Stores the post of `bills` (by `staff`, with the time it leaves and the clocks'
    // difference), then awaits `request`. A reply drops the record; a failure is rethrown, the
    // record kept with the end of its flight when its outcome is unknown, the post dropped when
    // refused (a refusal as closed is the caller's to tell: `request` is sent with
    // `refusalsToldByCaller`). A reply of the wrong shape is the caller's to judge: see
    // `unreadable`. `standing`: the order's receipts the caller knows stand beside the bills (a
    // split with one receipt recalled); the record keeps their POS and check number, and none
    // of them is ever taken for the post's.
    static QCoro::Task<ApiResponse> post(SettlementKind kind, QList<Order> bills,
                                         std::optional<User> staff,
                                         QCoro::Task<ApiResponse> request,
                                         QList<Receipt> standing = {});
    // The post of `bills` was answered in a shape that does not say what the server recorded.
    static void unreadable(SettlementKind kind, const QList<Order> &bills,
                           const std::optional<User> &staff, const QList<Receipt> &standing = {});
    // Whether a failed post with `status` (none: no reply) may have been recorded all the same.
    static bool unknownOutcome(std::optional<int> status);
    // Whether the server refused a post because the order is settled already (a retry of a
    // post it recorded meanwhile, or another terminal's payment): `resume` tells which.
    static bool refusedAsSettled(const ApiException &error);
    // The refusals a post's caller tells itself (its holder's `afterRefusal`): the post's request
    // is sent with them (OrderRepository's `refusalsToldByCaller`), so the REST client shows them
    // for no request of a post, and still for every other request.
    static QStringList refusalsToldByCaller();
    // Whether a post of `order` still waits for the server's word. Read from this process's
    // record: cheap enough for a tap. The local store is read into it at the first look that can
    // read it, and what it has not taken is written at every look that finds it usable, and by
    // a retry every half second while it does not hold the record as it is.
    static bool isPending(const Order &order);
    // Whether the local store has not been read yet (the program started with it held by
    // another program, or damaged): a post of any order may be kept there unseen. A look is
    // made first when it has not been read, as `isPending` does.
    static bool storeUnread();
    // Whether a post the local store may keep could still come to light: the store has not been
    // read (a look is made first, as `storeUnread` does) and may be later, as one another program
    // holds. A store whose file is damaged (not a database, or corrupt) is never read: once
    // staff have been told it cannot be read, what it held is lost to this till and nothing
    // waits for it.
    static bool storeMayHidePosts();
    // Says that the local store cannot be read, unless a notice of the gate is open already.
    static void tellStoreUnread();
    // Calls `then` once every notice the gate has raised is closed (the store that cannot be
    // read, a post kept in memory only): at once when none is open; never once `context` has
    // gone. A question asked after a look is thus never stacked over the notice the look raised.
    static void afterNotices(QObject *context, std::function<void()> then);
    // Whether `a` and `b` are one order (its open date and its sequence as a number).
    static bool sameOrder(const Order &a, const Order &b);
    // The program closes (its frame goes, or SIGTERM or SIGINT ends it): what the local store has
    // not taken is written, waiting longer for a lock than a look does. Nothing is written when
    // the store holds the record as it is, so a second call writes nothing again.
    static void saveBeforeClose();
    // Drops this process's record: the next call reads the local store again, as the next
    // start of the program does.
    static void readStoreAgain();
    // The caller has finished what the server recorded of the post of `order` (or learnt it is
    // another terminal's payment): the record goes.
    static void forget(const Order &order);

    // ---- 3. Coming back ----
    enum class Outcome {
        NothingPending, // no post of the order is remembered
        NotRecorded,    // not recorded yet: kept (it may still arrive); the caller may post again
        Recorded,       // the server recorded it: `rows` say how; the caller finishes, forgets
        PaidElsewhere,  // the order was paid by another terminal: the caller forgets
        Unread,         // the read failed; kept (`alerted`: the REST client said so)
    };
    struct Resumed
    {
        Outcome outcome = Outcome::NothingPending;
        SettlementKind kind = SettlementKind::Payment;
        // The bills as they were sent, and the staff member who sent them.
        QList<Order> bills;
        std::optional<User> staff;
        // One row per bill, as the server recorded it (Recorded).
        QList<RecordedBill> rows;
        bool alerted = false;
    };
    // Reads what the server recorded of the stored post of `order`, under the busy overlay. The
    // record stays until the caller forgets it.
    static QCoro::Task<Resumed> resume(Order order);
    // When a post was on its way, by this till's clock, and how far the server's clock was ahead
    // of it then (ApiClient::serverClockAhead).
    struct Flight
    {
        QDateTime left;  // the post left
        QDateTime ended; // its reply came, or the till learnt it failed; invalid: not known
        std::optional<qint64> serverClockAheadMs;
    };
    // Whose payment `receipt` is, against what this till posted for `bill`.
    enum class Match {
        // The post's: the same total, cash, card and tips, under the staff member who posted
        // (`staff`), timed by the server within the post's `flight` (from shortly before it left
        // to its end, by the server's clock).
        Own,
        // The same amounts and staff, timed after the flight: the post landing after the till
        // stopped waiting, or the same staff member paying the same amounts elsewhere. Staff are
        // asked (`resume` does).
        After,
        // Another terminal's: other amounts or staff, or timed before the post left.
        Other,
    };
    static Match matchOf(const Receipt &receipt, const Order &bill,
                         const std::optional<User> &staff, const Flight &flight);
    // `moment` as compared with a payment time the server wrote as `timePayment`: with its zone,
    // the moment itself (UTC); without, the store's wall-clock reading of it (in the zone of
    // the server's "Date" when it named one, else this till's), held as UTC so that two
    // readings compare as written. The payment time itself passes through it the same way.
    static QDateTime onPaymentClock(const QDateTime &moment, const QDateTime &timePayment);
    // The alert for a read of a remembered post that failed; none when the REST client has said
    // it already (one alert for one failure).
    static std::optional<QString> alertFor(const Resumed &resumed);

    // `bill` as the server recorded it: its cash received, change and tips from the receipt.
    static Order asRecorded(Order bill, const RecordedBill &row);
    // The staff member the receipt names (the server's record), else `fallback`.
    static std::optional<User> staffOf(const RecordedBill &row, std::optional<User> fallback);
};

} // namespace brevane
